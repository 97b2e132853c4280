/*
 * Sends one settings request; only on success are the reply's delivered bytes copied over the
 * start of the caller's report.
 */
#include "pages/settings_request.h"

#include <algorithm>

int RequestSettings(CUsbDevice& device, std::uint8_t command, ConfigReport& reply)
{
    ConfigReport received;
    std::uint8_t count = 0;
    const int result = device.Exchange(device.MakeRequest(command), received, count);
    // The copy stops at REPORT_BYTES even if count is larger.
    if (result == XFER_OK)
        std::copy_n(received.begin(), std::min<std::size_t>(count, REPORT_BYTES), reply.begin());
    return result;
}
