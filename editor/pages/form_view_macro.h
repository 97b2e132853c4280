#pragma once
// The macro page: one of the 176 macros at a time, its mode and its 31 steps. Every edit goes at
// once into the device object's Macros.
//
// A selection that the program sets (showing a macro, New, Clear) runs none of the page's
// handlers: they answer the user's own choices only. Otherwise showing a macro not in use would
// write its mode byte and bring it into use.

#include "device/usb_device.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QComboBox;
class QPushButton;

// A macro record is its mode byte and then its steps.
inline constexpr int MACRO_STEP_COUNT = int(MACRO_BYTES) - 1;

class CFormViewMacro : public QWidget {
    Q_OBJECT

public:
    explicit CFormViewMacro(QWidget* parent = nullptr);

    CUsbDevice* Device = nullptr;  // not owned; set by the view before any use
    std::array<QPushButton*, MACRO_STEP_COUNT> StepButtons = {};  // step i + 1: control IDC_FIRST_STEP + i
    std::array<std::uint8_t, MACRO_BYTES> ShownMacro = {};        // the page's copy of the shown record
    QComboBox* MacroNumberList = nullptr;                         // IDC_MACRO_NUMBER_LIST
    QComboBox* ModeList = nullptr;                                // IDC_MODE_LIST

    // Relabels the page in the main frame's language.
    void ApplyLanguage();
    // The empty state of the New command: macro 0, "Stable", every step caption empty,
    // ShownMacro all zero. Runs none of the page's handlers and writes nothing into Device.
    void SetEmptyState();
    // Shows the selected macro again from Device (after the Macros were replaced).
    void ShowSelectedMacro();

private:
    void DoDataExchange();
    void OnInitDialog();

    void OnSelectMacroNumber();
    void OnSelectMode();
    void OnClickedStep(int stepIndex);
    void OnClickedClear();
    // Edits step stepIndex of macro macroNumber with the key dialog.
    void EditStep(std::uint8_t macroNumber, int stepIndex);
    // The caption of one step from ShownMacro, always as a key.
    void UpdateStepCaption(int stepIndex);
    // Step 1's caption: a time in "Cell" mode, else a key.
    void UpdateFirstStepCaption();
    void SetTimeCaption(std::uint8_t time);

    // The shown macro's number as the list gives it; 255 with no selection.
    std::uint8_t SelectedMacroNumber() const;
    // The mode that the list shows; "Stable" with no selection.
    std::uint8_t SelectedMode() const;
    // Record macroNumber of Device, or nullptr for a number that names no macro: nothing is
    // written then.
    std::uint8_t* Record(std::uint8_t macroNumber) const;
};
