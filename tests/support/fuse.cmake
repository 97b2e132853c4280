# The keyboard stand-in served through the kernel (FUSE), with its fake sysfs tree.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUSE3 REQUIRED IMPORTED_TARGET fuse3)
find_package(Threads REQUIRED)

add_library(k4m_fuse_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fuse_keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sysfs_tree.cpp)
target_include_directories(k4m_fuse_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(k4m_fuse_support PUBLIC k4m_test_support k4m_device PkgConfig::FUSE3 Threads::Threads)

# The same stand-in as a program of its own, for tests that run whole programs against it.
add_executable(k4m_keyboard_standin ${CMAKE_CURRENT_LIST_DIR}/keyboard_standin.cpp)
target_link_libraries(k4m_keyboard_standin PRIVATE k4m_fuse_support)

# A folder served again through FUSE with the faults of network and removable disks, for the
# tests of saving and opening files there.
add_executable(k4m_faulty_disk ${CMAKE_CURRENT_LIST_DIR}/faulty_disk.cpp)
target_link_libraries(k4m_faulty_disk PRIVATE PkgConfig::FUSE3)
