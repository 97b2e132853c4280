#pragma once
// The requests of the two settings pages for what the keyboard keeps beside its image.

#include "usb_device.h"

#include <cstdint>

// Asks for the settings of `command` (its request carries the device's LockCode) with one
// exchange on the configuration interface. On XFER_OK the bytes that the reply delivered are
// copied over the start of `reply`, whose other bytes keep what they held; on any other result
// `reply` is not touched. Returns the ExchangeResult.
int RequestSettings(CUsbDevice& device, std::uint8_t command, ConfigReport& reply);
