#pragma once
// The other-settings page: the 16 custom bytes and the lock keys of the two FN keys. The values
// live only in the page's controls; the Keytable file sets and reads them there.

#include "device/usb_device.h"
#include "keytable/lock_keys.h"

#include <QWidget>

#include <array>
#include <cstdint>

class CHexEdit;
class QComboBox;

// Selects lockKey in a lock-key list; a value that names no item (6 to 15) leaves the list
// without a selection.
void SelectLockKey(QComboBox* list, int lockKey);

class CFormViewCustom : public QWidget {
    Q_OBJECT

public:
    explicit CFormViewCustom(QWidget* parent = nullptr);

    CUsbDevice* Device = nullptr;  // not owned; set by the view before any use
    std::array<CHexEdit*, CUSTOM_BYTE_COUNT> CustomByteEdits = {};  // element i shows custom byte i
    QComboBox* Fn1LockKeyList = nullptr;  // IDC_FN1_LOCK_KEY: selected index = FN1's lock key
    QComboBox* Fn2LockKeyList = nullptr;  // IDC_FN2_LOCK_KEY: selected index = FN2's lock key

    void SetDefaults();
    // Reads the custom bytes and the lock keys from the keyboard (opened by the caller, LockCode
    // set) and shows them.
    void ReadFromDevice();
    // Relabels the page in the main frame's language.
    void ApplyLanguage();

private:
    void DoDataExchange();
    void OnInitDialog();
    void OnClickedDefaults();
};
