#pragma once
// The macro page: one of the 176 macros at a time, its mode and its 31 steps. Every edit goes at
// once into the device object's Macros.

#include <QWidget>

#include <array>
#include <cstdint>

class CUsbDevice;
class QComboBox;
class QPushButton;

class CFormViewMacro : public QWidget {
    Q_OBJECT

public:
    explicit CFormViewMacro(QWidget* parent = nullptr);

    CUsbDevice* Device = nullptr;  // not owned; set by the view before any use
    std::array<QPushButton*, 31> StepButtons = {};  // 1001 to 1031: steps 1 to 31
    std::array<std::uint8_t, 32> ShownMacro = {};   // the page's copy of the shown record
    QComboBox* MacroNumberList = nullptr;           // 1046
    QComboBox* ModeList = nullptr;                  // 1045

    // Relabels the page in the main frame's language.
    void ApplyLanguage();
    // The empty state of the New command: macro 0, "Stable", every step caption empty,
    // ShownMacro all zero. Runs none of the page's handlers and writes nothing into Device.
    void SetEmptyState();
    // Shows the selected macro again from Device (after the Macros were replaced).
    void ShowSelectedMacro();
};
