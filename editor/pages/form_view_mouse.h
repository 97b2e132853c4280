#pragma once
// The pointing-device page: function, options, axes, dead zones and the ballistic table of the
// keyboard's pointing device. The values live only in the page's controls.

#include "keytable/mouse_settings.h"

#include <QWidget>

#include <array>

class CHexEdit;
class CUsbDevice;
class QCheckBox;
class QComboBox;

class CFormViewMouse : public QWidget {
    Q_OBJECT

public:
    explicit CFormViewMouse(QWidget* parent = nullptr);

    CUsbDevice* Device = nullptr;  // not owned; set by the view before any use

    std::array<CHexEdit*, 8> BallisticTableEdits = {};       // element i: BallisticTable value i
    std::array<QCheckBox*, 4> BallisticOptionBoxes = {};     // element i: BallisticOptions bit i
    std::array<QCheckBox*, 8> OptionBoxes = {};              // element i: Options bit i
    CHexEdit* AxisMinEdit = nullptr;
    CHexEdit* AxisMaxEdit = nullptr;
    CHexEdit* DeadZoneXYEdit = nullptr;
    CHexEdit* DeadZoneZEdit = nullptr;
    QComboBox* FunctionList = nullptr;  // items in template order; see FunctionOfItem

    void SetDefaults();
    // Asks the keyboard (opened by the caller, LockCode set) for its settings and shows them.
    void ReadFromDevice();
    // Shows bytes 0 to 14 of record.
    void LoadSettings(const MouseSettings& record);
    // Fills record completely from the controls.
    void StoreSettings(MouseSettings& record);
    // Relabels the page in the main frame's language.
    void ApplyLanguage();

private:
    void DoDataExchange();
    void OnInitDialog();
    void OnClickedDefaults();
};
