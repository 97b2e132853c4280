#pragma once
// An in-process HID platform for the tests: a list of interfaces, some of them a
// KeyboardModel's, with every handle tracked. Reads never wait: time passes on a clock of the
// platform's own, which a read moves on to the arrival of the reply it takes, or by its whole
// time limit when none arrives within it.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "device/hid_platform.h"
#include "tests/support/keyboard_model.h"

struct FakeInterface {
    std::string Path;
    HidAttributes Attributes;
    std::u16string ProductString;
    HidCaps Caps;
    bool RefusesReadWrite = false;
    bool RefusesOpen = false;
    bool AttributesFail = false;
    bool ProductStringFails = false;
    KeyboardModel* Model = nullptr;  // set on the configuration interface of a keyboard
    KeyboardModel* Owner = nullptr;  // the keyboard the interface belongs to, if any
};

class FakeHidPlatform : public HidPlatform {
public:
    bool ListFails = false;
    std::vector<FakeInterface> Interfaces;  // in the order the system lists them

    // Adds the six interfaces of a keyboard, in the model's order, under paths prefix + n.
    void AddKeyboard(KeyboardModel& model, const std::string& prefix);
    // Adds an interface of some other HID device.
    FakeInterface& AddOther(const std::string& path, std::uint16_t vendorId, std::uint16_t productId,
                            const std::u16string& productString);
    FakeInterface* Find(const std::string& path);

    // Handles open now, and every handle ever closed (a double close shows twice).
    std::vector<HidHandle> OpenHandles() const;
    std::vector<HidHandle> Closed;
    int Opens = 0;
    int ProductStringCalls = 0;

    std::optional<std::vector<std::string>> ListInterfaces() override;
    HidHandle Open(const std::string& path, HidAccess access) override;
    void Close(HidHandle handle) override;
    bool GetAttributes(HidHandle handle, HidAttributes& attributes) override;
    bool GetProductString(HidHandle handle, std::u16string& text) override;
    bool GetCaps(HidHandle handle, HidCaps& caps) override;
    bool Write(HidHandle handle, const std::uint8_t* report, std::size_t length) override;
    HidReadResult Read(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::size_t& count,
                       std::chrono::milliseconds timeout) override;
    void DiscardInput(HidHandle handle) override;
    // Time passes on the platform's clock as it would while the program does other work between
    // two reads: the replies on their way that arrive within it wait on their handles.
    void Pass(std::chrono::milliseconds time);
    // The platform's clock below, however long the test itself takes.
    std::chrono::steady_clock::time_point Now() const override { return std::chrono::steady_clock::time_point(Clock); }

    // Reads that were asked for, and the time limit of the last one.
    int Reads = 0;
    std::chrono::milliseconds LastTimeout{0};
    // The platform's clock: the time that the reads have waited.
    std::chrono::milliseconds Clock{0};

private:
    struct OpenFile {
        std::size_t Interface;
        HidAccess Access;
        std::deque<std::vector<std::uint8_t>> Input;
    };
    std::map<HidHandle, OpenFile> Files;
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> LateReplies;
    // Replies that the keyboard sends later, in the order it sends them (their arrival times
    // never go down): each arrives when the clock reaches its time.
    struct OnItsWay {
        std::chrono::milliseconds Arrival;
        std::size_t Interface;
        std::vector<std::uint8_t> Report;
    };
    std::deque<OnItsWay> Sent;
    HidHandle NextHandle = 100;

    OpenFile* FileOf(HidHandle handle);
    void Deliver(std::size_t interface, const std::vector<std::uint8_t>& report);
    void DeliverArrived();
};
