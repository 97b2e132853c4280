// k4m_device_probe: the device object on the system's HID platform (sysfs under /sys, hidraw
// nodes under /dev), as the editor uses it, for a test to run inside a mount namespace that
// shows a keyboard stand-in as plugged in.
//
//   k4m_device_probe [--image-out FILE] [--window]
//
// Prints what it found, one fact a line:
//   interfaces N             HID interfaces the platform lists
//   keyboards N              what OpenDevice returns
//   record I NAME            the product string filed in interface record I (0 to 5)
//   version HHHH | none      version number of the configuration interface's attributes
//   read-image RESULT MS     the result of ReadImage and how long it took
//   closed                   after CloseDevice
//   window WxH exposed COLOURS   with --window: a Qt window on $DISPLAY showed the records
// --image-out writes the device object's image after ReadImage (7936 bytes), whatever its result.

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "device/usb_device.h"
#include "tests/support/utf8.h"

namespace {

// Shows the records in a window and waits until the X server has exposed it; the number of
// colours in its picture tells that the text was drawn with a font.
int ShowWindow(int argc, char** argv, const QString& text)
{
    QApplication app(argc, argv);
    QLabel label(text);
    label.setMargin(8);
    label.show();
    QElapsedTimer clock;
    clock.start();
    while (!(label.windowHandle() && label.windowHandle()->isExposed()) && clock.elapsed() < 10000)
        app.processEvents(QEventLoop::AllEvents, 50);
    if (!label.windowHandle() || !label.windowHandle()->isExposed()) {
        std::printf("window not exposed\n");
        return 1;
    }
    const QImage picture = label.grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    std::printf("window %dx%d exposed %lld fonts %lld\n", label.width(), label.height(),
                static_cast<long long>(colours.size()), static_cast<long long>(QFontDatabase::families().size()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string imageOut;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--image-out" && i + 1 < argc) {
            imageOut = argv[++i];
        } else if (option == "--window") {
            window = true;
        } else {
            std::fprintf(stderr, "usage: k4m_device_probe [--image-out FILE] [--window]\n");
            return 2;
        }
    }

    const auto listed = SystemHidPlatform().ListInterfaces();
    std::printf("interfaces %zu\n", listed ? listed->size() : 0);

    CUsbDevice device;
    std::printf("keyboards %d\n", device.OpenDevice());
    QString records;
    for (std::size_t i = 0; i < KEYBOARD_INTERFACE_COUNT; ++i) {
        const std::string name = Utf8(device.UsbInfo.Interfaces[i].ProductString);
        std::printf("record %zu %s\n", i, name.c_str());
        records += QStringLiteral("%1 %2\n").arg(i).arg(QString::fromStdString(name));
    }

    HidAttributes attributes;
    const HidHandle config = device.UsbInfo.Interfaces[IF_CONFIG].WriteHandle;
    if (IsOpenHandle(config) && device.Platform().GetAttributes(config, attributes))
        std::printf("version %04X\n", attributes.VersionNumber);
    else
        std::printf("version none\n");

    const auto start = std::chrono::steady_clock::now();
    const int result = device.ReadImage();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("read-image %d %lld\n", result, static_cast<long long>(ms.count()));
    if (!imageOut.empty()) {
        std::ofstream out(imageOut, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(device.Image.data()), static_cast<std::streamsize>(device.Image.size()));
    }
    device.CloseDevice();
    std::printf("closed\n");
    std::fflush(stdout);

    return window ? ShowWindow(argc, argv, records) : 0;
}
