// The filtered field: the decision on every typed character, text that reaches the field in
// other ways, the number it reads and its colours.

#include "controls/hex_edit.h"
#include "helpers/key_strokes.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QPalette>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Tests of the filtered field CHexEdit, mostly table-driven. Each case builds a Field from a
// FieldSetup, places a starting text with a caret or selection, sends key strokes through
// TypeKeys, then compares the field's text and the clipboard. Every Field resets the clipboard, so
// a paste always inserts ClipboardText and a cut or copy shows as a changed clipboard. Other tests
// cover Tab between two fields, text set by the program, input-method commits, GetValue's reading
// of numbers and the fixed black-on-white painting.
const QString Decimal = QStringLiteral("0123456789");
const QString Hex = QStringLiteral("0123456789abcdefABCDEF");
// Seeded by every Field; an unchanged clipboard after a case means no copy or cut reached it.
const QString ClipboardText = QStringLiteral("CLIP");

struct FieldSetup {
    std::uint8_t Filter;
    QString Allowed;
    // The length limit: in the cases, at or above it characters are dropped unless the caret is at
    // 0 or a selection starts at 0, while backspace still works.
    std::int16_t MaxLength;
};
// DecimalField reaches its limit at three digits such as "255"; HexField at two such as "aF".
const FieldSetup DecimalField = {1, Decimal, 3};
const FieldSetup HexField = {1, Hex, 2};

struct Field {
    explicit Field(const FieldSetup& setup)
    {
        Edit.FilterEnabled = setup.Filter;
        Edit.SetAllowedChars(setup.Allowed);
        Edit.MaxLength = setup.MaxLength;
        Edit.show();
        // Reset for each Field, so no case sees text copied or cut by an earlier one.
        QApplication::clipboard()->setText(ClipboardText);
    }

    // The text, the caret at position caret or, with a length, a selection from caret on.
    void Show(const QString& text, int caret, int selected = 0)
    {
        // Set by the program, so it bypasses the filter and any starting text can be placed, even
        // one past the limit.
        Edit.setText(text);
        // setSelection selects selected characters from caret: caret 1 with 2 on "255" selects
        // "55".
        if (selected > 0)
            Edit.setSelection(caret, selected);
        else
            Edit.setCursorPosition(caret);
    }

    CHexEdit Edit;
};

TEST(HexEdit, TypedCharactersPassOrAreDropped)
{
    struct Case {
        const char* Name;
        FieldSetup Setup;
        QString Text;
        int Caret, Selected;
        std::vector<KeyStroke> Keys;
        QString ExpectedText;
        // Cases that cut override this with what was cut, e.g. "2" after Ctrl+X on the first digit
        // of "255".
        QString ExpectedClipboard = ClipboardText;
    };
    // Example: "1" plus Ctrl+V gives "1CLIP", five characters past the limit of 3, so "2" is
    // dropped and backspace removes the last "P", leaving "1CLI".
    const Case cases[] = {
        {"filter off: every character, whatever the set", {0, Decimal, 2}, "12", 2, 0,
         {Char(u'x'), Char(u'-'), Char(u'7'), Ctrl('V')}, "12x-7CLIP"},
        {"filter 2 is off too", {2, Decimal, 2}, "12", 2, 0, {Char(u'x'), Char(u'7')}, "12x7"},
        {"empty set: every character, backspace too", {1, "", 3}, "12", 2, 0,
         {Char(u'1'), Key(Qt::Key_Backspace, "\b"), Ctrl('V'), Char(u'\u00e0')}, "12"},
        {"typing up to the limit", DecimalField, "25", 2, 0, {Char(u'5')}, "255"},
        {"at the limit a character is dropped", DecimalField, "255", 3, 0, {Char(u'1'), Ctrl('V'), Char(u'\u00e0')}, "255"},
        {"at the limit backspace passes", DecimalField, "255", 3, 0, {Key(Qt::Key_Backspace, "\b")}, "25"},
        {"at the limit Ctrl+H is backspace", DecimalField, "255", 3, 0, {Ctrl('H')}, "25"},
        {"Ctrl+Backspace types character 127, which is dropped, at the limit and below it",
         DecimalField, "25", 2, 0,
         {Key(Qt::Key_Backspace, "\x7f", Qt::ControlModifier), Char(u'5'),
          Key(Qt::Key_Backspace, "\x7f", Qt::ControlModifier)},
         "255"},
        {"at the limit the clipboard keys are dropped", DecimalField, "255", 1, 2, {Ctrl('C'), Ctrl('X'), Ctrl('V')}, "255"},
        {"at the limit a selection after position 0 is not replaced", DecimalField, "255", 1, 2, {Char(u'7')}, "255"},
        {"at the limit typing at position 0 passes", DecimalField, "255", 0, 0, {Char(u'1')}, "1255"},
        {"past the limit after a paste typing stops, backspace still passes", DecimalField, "1", 1, 0,
         {Ctrl('V'), Char(u'2'), Key(Qt::Key_Backspace, "\b")}, "1CLI"},
        {"at the limit the whole text selected is replaced", DecimalField, "255", 0, 3, {Char(u'7')}, "7"},
        {"at the limit a selection from position 0 can be cut", DecimalField, "255", 0, 1, {Ctrl('X')}, "55", "2"},
        {"below the limit characters outside the set are dropped; Ctrl+A, Ctrl+Z, Tab and Enter too",
         DecimalField, "1", 1, 0,
         {Char(u'2'), Char(u'x'), Char(u'-'), Char(u' '), Ctrl('A'), Ctrl('Z'), Ctrl('I'),
          Key(Qt::Key_Return, "\r"), Key(Qt::Key_Enter, "\r", Qt::KeypadModifier), Char(u'3')},
         "123"},
        {"below the limit the clipboard keys and \u00e0 pass", DecimalField, "12", 1, 1,
         {Ctrl('C'), Ctrl('X'), Char(u'\u00e0'), Ctrl('V')}, "1\u00e02", "2"},
        {"a pasted text is taken unfiltered", DecimalField, "1", 1, 0, {Ctrl('V')}, "1CLIP"},
        {"the set compares exact codes: case counts", {1, "abc", 3}, "", 0, 0, {Char(u'B'), Char(u'b'), Char(u'C')}, "b"},
        {"hexadecimal digits in either case", HexField, "", 0, 0, {Char(u'a'), Char(u'g'), Char(u'G'), Char(u'F')}, "aF"},
        {"Alt with a key types nothing", DecimalField, "1", 1, 0,
         {Key(Qt::Key_5, "5", Qt::AltModifier), Key(Qt::Key_X, "x", Qt::AltModifier)}, "1"},
        {"the keypad's digits are characters", DecimalField, "", 0, 0,
         {Key(Qt::Key_4, "4", Qt::KeypadModifier), Key(Qt::Key_Plus, "+", Qt::KeypadModifier)}, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh Field per case, so no text, selection or clipboard carries over.
        Field field(c.Setup);
        field.Show(c.Text, c.Caret, c.Selected);
        TypeKeys(&field.Edit, c.Keys);
        EXPECT_EQ(field.Edit.text(), c.ExpectedText);
        EXPECT_EQ(QApplication::clipboard()->text(), c.ExpectedClipboard);
    }
}

// Keys that type no character edit as they always do, also at the limit and whatever text the
// system gives them.
TEST(HexEdit, EditingKeysKeepTheirFunctionAtTheLimit)
{
    struct Case {
        const char* Name;
        int Caret;
        std::vector<KeyStroke> Keys;
        QString ExpectedText;
    };
    // All cases start from "255", at DecimalField's limit. Example for Home, End and Right: Home
    // puts the caret at 0, Right at 1, Delete removes the middle "5" giving "25", End moves to 2
    // and Backspace leaves "2".
    const Case cases[] = {
        {"Delete", 0, {Key(Qt::Key_Delete, "\x7f")}, "55"},
        {"Left, then Delete", 3, {Key(Qt::Key_Left), Key(Qt::Key_Delete, "\x7f")}, "25"},
        {"Home, End and Right move the caret", 3,
         {Key(Qt::Key_Home), Key(Qt::Key_Right), Key(Qt::Key_Delete, "\x7f"), Key(Qt::Key_End),
          Key(Qt::Key_Backspace, "\b")},
         "2"},
        {"Shift+Insert pastes", 3, {Key(Qt::Key_Insert, {}, Qt::ShiftModifier)}, "255CLIP"},
        {"Shift+Left selects, and the selection from 0 takes a digit", 1,
         {Key(Qt::Key_Left, {}, Qt::ShiftModifier), Char(u'9')}, "955"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Field field(DecimalField);
        field.Show(QStringLiteral("255"), c.Caret);
        TypeKeys(&field.Edit, c.Keys);
        EXPECT_EQ(field.Edit.text(), c.ExpectedText);
    }
}

TEST(HexEdit, TabMovesToTheNextField)
{
    // The window owns the layout and, once added, both edits, so all are deleted with it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new CHexEdit;
    auto* second = new CHexEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    for (CHexEdit* edit : {first, second}) {
        edit->FilterEnabled = 1;
        edit->SetAllowedChars(Decimal);
        edit->setText(QStringLiteral("12"));
    }
    window.show();
    window.activateWindow();
    // Focus is only checked once the window is active; otherwise the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();

    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    // Tab moved the focus without typing into either field: both still read "12".
    EXPECT_EQ(first->text(), QStringLiteral("12"));
    EXPECT_EQ(second->text(), QStringLiteral("12"));
}

TEST(HexEdit, TextSetByTheProgramIsTakenUnchanged)
{
    Field field(DecimalField);
    // The text is outside the set and past the limit of 3, and is still kept; insert is not
    // filtered either.
    field.Edit.setText(QStringLiteral("hello 12345"));
    EXPECT_EQ(field.Edit.text(), QStringLiteral("hello 12345"));
    field.Edit.insert(QStringLiteral("xyz"));
    EXPECT_EQ(field.Edit.text(), QStringLiteral("hello 12345xyz"));
}

TEST(HexEdit, AnInputMethodsTextIsTypedCharacterByCharacter)
{
    struct Case {
        const char* Name;
        FieldSetup Setup;
        QString Text, Commit, ExpectedText;
    };
    const Case cases[] = {
        {"filter on: what the set holds, up to the limit", DecimalField, "", "1x23\u00e04", "123"},
        {"filter off: everything", {0, Decimal, 2}, "1", "x\u00e9", "1x\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Field field(c.Setup);
        field.Show(c.Text, int(c.Text.size()));
        // A commit-only event with no pre-edit text, sent straight to the edit.
        QInputMethodEvent commit;
        commit.setCommitString(c.Commit);
        QApplication::sendEvent(&field.Edit, &commit);
        EXPECT_EQ(field.Edit.text(), c.ExpectedText);
    }
}

TEST(HexEdit, GetValueReadsADecimalNumberAsTheCLibraryDoes)
{
    struct Case {
        QString Text;
        int Expected;
    };
    // Leading whitespace is skipped, one optional sign is read, digits are taken up to the first
    // non-digit, and values outside int are clamped: "2147483648", one past the maximum, reads as
    // the maximum.
    const Case cases[] = {
        {"", 0},
        {"007", 7},
        {"255", 255},
        {" 42", 42},
        {"\t\n\v\f\r 8", 8},
        {"12a", 12},
        {"+17", 17},
        {"-5", -5},
        {"- 5", 0},
        {"--5", 0},
        {"abc", 0},
        {"2147483647", std::numeric_limits<int>::max()},
        {"2147483648", std::numeric_limits<int>::max()},
        {"99999999999", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"-99999999999999999999", std::numeric_limits<int>::min()},
        {"\u0663", 0},  // a digit of another script is no decimal digit
    };
    // One edit serves every case; each setText replaces the previous text.
    CHexEdit edit;
    for (const Case& c : cases) {
        edit.setText(c.Text);
        EXPECT_EQ(edit.GetValue(), c.Expected) << c.Text.toStdString();
    }
}

TEST(HexEdit, PaintsBlackOnWhiteWhateverTheApplicationsPalette)
{
    const QPalette previous = QApplication::palette();
    QPalette dark = previous;
    dark.setColor(QPalette::Base, Qt::darkBlue);
    dark.setColor(QPalette::Text, Qt::yellow);
    QApplication::setPalette(dark);

    CHexEdit edit;
    // A fixed size keeps the sampled pixels below inside the frame.
    edit.setFixedSize(60, 24);
    edit.setText(QStringLiteral("888"));
    edit.show();
    const QImage image = edit.grab().toImage();
    // Restored straight after the grab, so later tests see the original palette.
    QApplication::setPalette(previous);

    // Beside the text, inside the frame: the background.
    EXPECT_EQ(image.pixelColor(image.width() - 8, image.height() / 2), QColor(Qt::white));
    // Darkest grey along the middle row of the left half, where the digits are expected; qGray
    // gives 0 for black and 255 for white.
    int darkest = 255;
    for (int x = 0; x < image.width() / 2; ++x)
        darkest = std::min(darkest, qGray(image.pixel(x, image.height() / 2)));
    EXPECT_LT(darkest, 64) << "the digits are drawn in black";
}

}  // namespace
