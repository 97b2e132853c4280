#include "pages/form_view_mouse.h"

#include "controls/dialog_builder.h"
#include "controls/hex_edit.h"
#include "device/usb_device.h"
#include "language/language.h"
#include "resources/resource_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>

namespace {

// The boxes of bits 0 to 3 of the ballistic switches.
constexpr auto BallisticOptionBoxIds = std::to_array<int>({
    IDC_BALLISTIC_X, IDC_BALLISTIC_Y, IDC_BALLISTIC_Z, IDC_BALLISTIC_Z_SLOW,
});
// The boxes of bits 0 to 7 of the option switches. They stand in the order of their ids,
// IDC_ANALOG_WHEEL to IDC_INVERT_Z, but bit 2 is the fourth box and bit 3 the third.
constexpr auto OptionBoxIds = std::to_array<int>({
    IDC_ANALOG_WHEEL, IDC_OPTICAL_WHEEL, IDC_AUTO_CENTER, IDC_AUTO_RANGE,
    IDC_REDUCE_RANGE, IDC_INVERT_X, IDC_INVERT_Y, IDC_INVERT_Z,
});

// Controls that take their text from the language, in the order they are set.
constexpr auto RelabelledControls = std::to_array<unsigned>({
    IDC_FUNCTION_LABEL, IDC_OPTIONS_LABEL,
    IDC_ANALOG_WHEEL, IDC_OPTICAL_WHEEL, IDC_AUTO_CENTER, IDC_AUTO_RANGE,
    IDC_REDUCE_RANGE, IDC_INVERT_X, IDC_INVERT_Y, IDC_INVERT_Z,
    IDC_AXIS_MIN_LABEL, IDC_AXIS_MAX_LABEL, IDC_DEAD_ZONE_XY_LABEL, IDC_DEAD_ZONE_Z_LABEL,
    IDC_BALLISTIC_OPTIONS_LABEL, IDC_BALLISTIC_TABLE_LABEL, IDC_MOUSE_DEFAULTS,
});

// The function code of each item of the function list; the last two items are not in code order.
constexpr auto FunctionOfItem = std::to_array<std::uint8_t>({
    MOUSE_FN_TRACKBALL, MOUSE_FN_JOYSTICK, MOUSE_FN_QUADRANT, MOUSE_FN_OFF, MOUSE_FN_QUADRANT_SLOW,
});
// "Off" also shows every code that the list does not name.
constexpr int ItemOff = 3;

constexpr int EditMaxLength = 3;

// One control for each element of the page's arrays.
static_assert(BallisticOptionBoxIds.size() == std::tuple_size_v<decltype(CFormViewMouse::BallisticOptionBoxes)>);
static_assert(OptionBoxIds.size() == std::tuple_size_v<decltype(CFormViewMouse::OptionBoxes)>);
static_assert(IDC_BALLISTIC_TABLE_EDITS.size() == std::tuple_size_v<decltype(CFormViewMouse::BallisticTableEdits)>);
static_assert(IDC_BALLISTIC_TABLE_EDITS.size() == std::tuple_size_v<decltype(MouseSettings::BallisticTable)>);

// What the page shows after SetDefaults.
constexpr MouseSettings DefaultSettings = {
    MOUSE_FN_OFF, 0x00, 60, 185, 30, 10, 0x00, {3, 5, 8, 10, 13, 15, 18, 20}, 0xFF,
};

int ItemOfFunction(std::uint8_t code)
{
    const auto item = std::find(FunctionOfItem.begin(), FunctionOfItem.end(), code);
    return item == FunctionOfItem.end() ? ItemOff : int(item - FunctionOfItem.begin());
}

// No selection builds 0.
std::uint8_t FunctionOfSelection(int item)
{
    return item >= 0 && item < int(FunctionOfItem.size()) ? FunctionOfItem[std::size_t(item)] : 0;
}

template <std::size_t N>
void ShowBits(const std::array<QCheckBox*, N>& boxes, std::uint8_t bits)
{
    for (std::size_t i = 0; i < N; ++i)
        boxes[i]->setChecked((bits >> i) & 1);
}

template <std::size_t N>
std::uint8_t BitsOf(const std::array<QCheckBox*, N>& boxes)
{
    std::uint8_t bits = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (boxes[i]->isChecked())
            bits |= std::uint8_t(1u << i);
    }
    return bits;
}

void ShowByte(CHexEdit* edit, std::uint8_t value)
{
    edit->setText(QString::number(value));
}

// The low eight bits of the field's value: 300 gives 44, an empty field 0.
std::uint8_t ByteOf(const CHexEdit* edit)
{
    return std::uint8_t(edit->GetValue());
}

}  // namespace

CFormViewMouse::CFormViewMouse(QWidget* parent)
    : QWidget(parent)
{
    BuildDialog(this, IDD_MOUSE, CreateHexEditControl);
    DoDataExchange();
    connect(BindControl<QPushButton>(this, IDC_MOUSE_DEFAULTS), &QPushButton::clicked, this,
            &CFormViewMouse::OnClickedDefaults);
    OnInitDialog();
}

void CFormViewMouse::DoDataExchange()
{
    for (std::size_t i = 0; i < BallisticTableEdits.size(); ++i)
        BallisticTableEdits[i] = BindControl<CHexEdit>(this, IDC_BALLISTIC_TABLE_EDITS[i]);
    for (std::size_t i = 0; i < BallisticOptionBoxes.size(); ++i)
        BallisticOptionBoxes[i] = BindControl<QCheckBox>(this, BallisticOptionBoxIds[i]);
    for (std::size_t i = 0; i < OptionBoxes.size(); ++i)
        OptionBoxes[i] = BindControl<QCheckBox>(this, OptionBoxIds[i]);
    AxisMinEdit = BindControl<CHexEdit>(this, IDC_AXIS_MIN);
    AxisMaxEdit = BindControl<CHexEdit>(this, IDC_AXIS_MAX);
    DeadZoneXYEdit = BindControl<CHexEdit>(this, IDC_DEAD_ZONE_XY);
    DeadZoneZEdit = BindControl<CHexEdit>(this, IDC_DEAD_ZONE_Z);
    FunctionList = BindControl<QComboBox>(this, IDC_FUNCTION_LIST);
}

void CFormViewMouse::OnInitDialog()
{
    FunctionList->setCurrentIndex(ItemOff);
    // Every edit of the page takes up to three decimal digits: the four of the axes, then the
    // ballistic table.
    const auto takeDigits = [](CHexEdit* edit) {
        edit->FilterEnabled = 1;
        edit->SetAllowedChars(QStringLiteral("0123456789"));
        edit->MaxLength = EditMaxLength;
        edit->setText(QStringLiteral("0"));
    };
    for (CHexEdit* edit : {AxisMaxEdit, AxisMinEdit, DeadZoneXYEdit, DeadZoneZEdit})
        takeDigits(edit);
    for (CHexEdit* edit : BallisticTableEdits)
        takeDigits(edit);
}

void CFormViewMouse::SetDefaults()
{
    LoadSettings(DefaultSettings);
}

void CFormViewMouse::OnClickedDefaults()
{
    SetDefaults();
}

void CFormViewMouse::ReadFromDevice()
{
    ConfigReport reply;
    reply.fill(0xFF);
    // A failed exchange leaves the page as it was: a record of 0xFF bytes would look like the
    // keyboard's settings and go into the next saved file.
    if (Device->ExchangeInto(CMD_GET_MOUSE, reply.data()) != XFER_OK)
        return;
    // Reply bytes 5 to 19 carry record bytes 0 to 14 (byte 15 is not sent, and not shown);
    // those that a short reply did not deliver read 0xFF.
    LoadSettings(MouseSettingsFromBytes(std::span(reply).subspan<REPLY_DATA, sizeof(MouseSettings)>()));
}

void CFormViewMouse::LoadSettings(const MouseSettings& record)
{
    FunctionList->setCurrentIndex(ItemOfFunction(record.Function));
    ShowBits(OptionBoxes, record.Options);
    ShowByte(AxisMinEdit, record.AxisMin);
    ShowByte(AxisMaxEdit, record.AxisMax);
    ShowByte(DeadZoneXYEdit, record.DeadZoneXY);
    ShowByte(DeadZoneZEdit, record.DeadZoneZ);
    ShowBits(BallisticOptionBoxes, record.BallisticOptions);
    for (std::size_t i = 0; i < BallisticTableEdits.size(); ++i)
        ShowByte(BallisticTableEdits[i], record.BallisticTable[i]);
}

void CFormViewMouse::StoreSettings(MouseSettings& record)
{
    MouseSettings built;
    built.Function = FunctionOfSelection(FunctionList->currentIndex());
    built.Options = BitsOf(OptionBoxes);
    built.AxisMin = ByteOf(AxisMinEdit);
    built.AxisMax = ByteOf(AxisMaxEdit);
    built.DeadZoneXY = ByteOf(DeadZoneXYEdit);
    built.DeadZoneZ = ByteOf(DeadZoneZEdit);
    built.BallisticOptions = BitsOf(BallisticOptionBoxes);
    for (std::size_t i = 0; i < BallisticTableEdits.size(); ++i)
        built.BallisticTable[i] = ByteOf(BallisticTableEdits[i]);
    built.Reserved = 0xFF;
    record = built;
}

void CFormViewMouse::ApplyLanguage()
{
    ApplyLanguageTexts(this, RelabelledControls);
}
