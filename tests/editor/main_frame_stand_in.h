#pragma once
// The tests include the main frame through this header; it is the real one now.

#include "main_frame.h"
