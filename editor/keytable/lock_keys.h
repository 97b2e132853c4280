#pragma once
// The lock-keys byte: the lock key of FN1 in bits 0 to 3, that of FN2 in bits 4 to 7. The keyboard
// reports it and the Keytable file stores it; the other-settings page shows each half in a list.

#include <cstdint>

// The lock key of one FN key; the item index in either list equals the value. A value of 6 to
// 15 selects no item.
enum LockKey : std::uint8_t {
    LOCK_KEY_NONE = 0,
    LOCK_KEY_NUM = 1,
    LOCK_KEY_CAPS = 2,
    LOCK_KEY_SCROLL = 3,
    LOCK_KEY_COMPOSE = 4,
    LOCK_KEY_KANA = 5,
};

// The lock key of FN1 (0 to 15) in a lock-keys byte.
inline int Fn1LockKeyOf(std::uint8_t lockKeys)
{
    return lockKeys & 0x0F;
}

// The lock key of FN2 (0 to 15) in a lock-keys byte.
inline int Fn2LockKeyOf(std::uint8_t lockKeys)
{
    return lockKeys >> 4;
}

// The lock-keys byte of two lock keys, each a list's selected index. Each half is set on its own,
// so that a list without selection (-1) gives 0xF there and does not wipe out the other half.
inline std::uint8_t LockKeysByte(int fn1LockKey, int fn2LockKey)
{
    const auto half = [](int lockKey) { return lockKey < 0 ? 0xF : lockKey & 0x0F; };
    return std::uint8_t(half(fn2LockKey) << 4 | half(fn1LockKey));
}
