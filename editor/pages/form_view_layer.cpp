/*
 * Holds the logic that the layer pages share. Each of the 30 buttons is tied to a matrix column
 * and row, and its code is read from or written to Device->Layers[Layer] at entry row * 16 +
 * column. The caption is rebuilt through KeyCaption whenever the code changes. A click runs
 * EditKey, which lets the derived page react in OnKeyChosen before SetKeyCode stores the choice.
 * LinkKey stores a code set from another page and disables the button while that code is not none.
 */
#include "pages/form_view_layer.h"

#include "controls/dialog_builder.h"
#include "controls/qt_text.h"
#include "dialogs/dialog_key_select.h"
#include "resources/resource_ids.h"

#include <QPushButton>

namespace {

// A layer is a matrix of 24 rows of 16 columns; entry row * 16 + column.
constexpr std::uint8_t LayerColumns = 16;
constexpr std::uint8_t LayerRows = 24;
static_assert(LayerColumns * LayerRows == LAYER_ENTRIES, "the key matrix is the layer");

// The buttons stand in six rows of five: each row of buttons is one matrix column, each column of
// buttons one matrix row. Key i is in button row i / ButtonColumns and button column
// i % ButtonColumns.
constexpr auto MatrixColumnOfButtonRow = std::to_array<std::uint8_t>({12, 13, 14, 15, 2, 3});
// For key 7: button row 7 / 5 = 1 gives matrix column 13, and button column 7 % 5 = 2 gives matrix
// row 4, so the layer entry is 4 * 16 + 13 = 77.
constexpr auto MatrixRowOfButtonColumn = std::to_array<std::uint8_t>({6, 8, 4, 2, 0});
constexpr int ButtonColumns = int(MatrixRowOfButtonColumn.size());
static_assert(MatrixColumnOfButtonRow.size() * MatrixRowOfButtonColumn.size() == KEY_BUTTON_COUNT,
              "a button for each key");

// A code that no row names has the empty label of row 0.
QString LabelOf(KeyCode code)
{
    return TextOf(KeyCodeTable[FindRowByCode(KeyCodeTable, code)].Label);
}

// With the tables above, every key lies inside the matrix; positions outside it read as none and
// are never written.
bool IsInLayer(std::uint8_t column, std::uint8_t row)
{
    return column < LayerColumns && row < LayerRows;
}

}  // namespace

QString KeyCaption(KeyCode code)
{
    if (code == KEYCODE_NONE)
        return {};
    const std::uint8_t kind = KindOf(code);
    const std::uint8_t value = ValueOf(code);
    switch (kind) {
    case KEYKIND_MACRO:
        // A macro code is shown by its number and not looked up in any table.
        return QStringLiteral("Macro: %1").arg(value);
    case KEYKIND_MEDIA:
        return QStringLiteral("Media\n") + LabelOf(code);
    case KEYKIND_MOUSE:
        return QStringLiteral("Mouse\n") + LabelOf(code);
    case KEYKIND_LED:
        return QStringLiteral("LED\n") + LabelOf(code);
    case KEYKIND_USER_MACRO:
        return QStringLiteral("Usermacro\n") + LabelOf(code);
    default: {
        // A modifier combination; any other high byte is left out and the low byte named.
        QString caption;
        // A kind with a row in the modifier table adds that row's label as a first line; otherwise
        // only the low byte's label is shown.
        if (const auto modifier = FindRowByCode(ModifierLabelTable, kind))
            caption = TextOf(ModifierLabelTable[*modifier].Label) + u'\n';
        return caption + LabelOf(value);
    }
    }
}

CFormViewLayer::CFormViewLayer(int templateId, LayerIndex layer, QWidget* parent)
    : QWidget(parent)
    , Layer(layer)
{
    BuildDialog(this, templateId);
    DoDataExchange();
    // The lambda holds a reference into the member array Keys, whose elements never move. Each
    // click therefore reads that key's current Column, Row and Number.
    for (const KeyButton& key : Keys)
        connect(key.Button, &QPushButton::clicked, this, [this, &key] { EditKey(key.Column, key.Row, key.Number); });
    // This must follow DoDataExchange, because ResetKeys writes captions to the bound buttons.
    OnInitDialog();
}

void CFormViewLayer::DoDataExchange()
{
    for (int i = 0; i < KEY_BUTTON_COUNT; ++i)
        Keys[i].Button = BindControl<QPushButton>(this, IDC_FIRST_KEY_BUTTON + i);
}

void CFormViewLayer::OnInitDialog()
{
    ResetKeys();
}

void CFormViewLayer::ResetKeys()
{
    for (int i = 0; i < KEY_BUTTON_COUNT; ++i) {
        KeyButton& key = Keys[i];
        // Number is the key's index in Keys, which EditKey receives back on a click.
        key.Number = std::uint8_t(i);
        key.Column = MatrixColumnOfButtonRow[i / ButtonColumns];
        key.Row = MatrixRowOfButtonColumn[i % ButtonColumns];
        key.Code = KEYCODE_NONE;
        UpdateKeyCaption(i);
        key.Button->setEnabled(true);
    }
}

void CFormViewLayer::LoadLayer()
{
    for (int i = 0; i < KEY_BUTTON_COUNT; ++i) {
        // This reads Device, so Device must be set before LoadLayer runs.
        Keys[i].Code = LayerEntry(Keys[i]);
        UpdateKeyCaption(i);
        Keys[i].Button->setEnabled(true);
    }
}

void CFormViewLayer::UpdateKeyCaption(int index)
{
    Keys[index].Button->setText(ButtonCaption(KeyCaption(Keys[index].Code)));
}

void CFormViewLayer::EditKey(std::uint8_t column, std::uint8_t row, int index)
{
    CDialogKeySelect dialog(this);
    dialog.SelectedCode = Keys[index].Code;
    // A cancel leaves the key and the layer unchanged, and OnKeyChosen does not run.
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const KeyCode code = dialog.SelectedCode;
    // SetKeyCode runs after this call, so OnKeyChosen still sees the old code in Keys[index].
    OnKeyChosen(column, row, Keys[index].Code, code, index);
    SetKeyCode(column, row, code, index);
}

void CFormViewLayer::OnKeyChosen(std::uint8_t, std::uint8_t, KeyCode, KeyCode, int)
{
}

void CFormViewLayer::LinkKey(std::uint8_t column, std::uint8_t row, KeyCode code, int index)
{
    SetKeyCode(column, row, code, index);
    // Linking a code disables the button; linking KEYCODE_NONE enables it again.
    Keys[index].Button->setEnabled(code == KEYCODE_NONE);
}

KeyCode CFormViewLayer::LayerEntry(const KeyButton& key) const
{
    if (!IsInLayer(key.Column, key.Row))
        return KEYCODE_NONE;
    return Device->Layers[Layer][key.Row * LayerColumns + key.Column];
}

void CFormViewLayer::SetKeyCode(std::uint8_t column, std::uint8_t row, KeyCode code, int index)
{
    // For a position outside the matrix only the button changes.
    if (IsInLayer(column, row))
        Device->Layers[Layer][row * LayerColumns + column] = code;
    Keys[index].Code = code;
    UpdateKeyCaption(index);
}
