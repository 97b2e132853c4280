/*
 * Tests the language layer against real files beside the executable: a language code names a
 * bundle file that is read for each lookup, and the built-in German table is used when the bundle
 * is missing or is no bundle. Every step of a lookup is traced to the debugger output, which
 * DebugCapture collects so each case can check text and trace together. Further tests cover faults
 * in the built-in table, finding controls by their id property, setting a control's text from a
 * language, and reading the language code off the main frame.
 */
#include "controls/debug_output.h"
#include "controls/find_control.h"
#include "helpers/debug_capture.h"
#include "language/language.h"
#include "language/string_table.h"
#include "window/main_frame.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Second trace line of a lookup when no file of the bundle's name exists; a file that exists but
// is no bundle gets no such line.
const QString Fehler = QStringLiteral("Fehler, DLL nicht gefunden!\n");

// The cases pass a name ending in a newline, so the result equals the path line exactly as it is
// traced.
QString ExePath(const QString& name)
{
    return GetExeFolder() + u'/' + name;
}

// Every entry below the resource root, to see that a lookup leaves no bundle mapped.
QStringList ResourceTree(const QString& dir = QStringLiteral(":/"))
{
    QStringList entries;
    // NoDotAndDotDot keeps "." and ".." out, without which the recursion below would never end.
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        entries << info.filePath();
        if (info.isDir())
            entries << ResourceTree(info.filePath());
    }
    return entries;
}

TEST(GetExeFolder, IsTheFolderOfTheRunningExecutable)
{
    const QString folder = GetExeFolder();
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath());
    EXPECT_FALSE(folder.endsWith(u'/'));
    // The English cases below depend on this bundle being deployed, so its absence shows up here
    // first.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/en-EN.rcc")));
}

// Each lookup: the text it gives and the debugger output it writes.
TEST(LoadLanguageString, FollowsTheLookupRules)
{
    // The debug list holds every text the debugger output must receive, in order; an empty list
    // asserts that nothing was written.
    struct Case {
        const char* name;
        unsigned id;
        QString code;
        QString text;
        QStringList debug;
    };
    const QString german105 = QStringLiteral("Verschiedenes");
    const Case cases[] = {
        {"English bundle", 105, LANGUAGE_ENGLISH, "Miscellaneous", {ExePath("en-EN.rcc\n")}},
        {"German without bundle: built in", 105, LANGUAGE_GERMAN, german105,
         {ExePath("de-DE.rcc\n"), Fehler}},
        {"missing bundle: built in", 1028, "zz-ZZ", QString::fromUtf8("Schließen"),
         {ExePath("zz-ZZ.rcc\n"), Fehler}},
        {"missing bundle, id unknown everywhere", 124, "zz-ZZ", "???", {ExePath("zz-ZZ.rcc\n"), Fehler}},
        {"bundle is the only module asked: id it lacks", 105, "xx-XX", "???", {ExePath("xx-XX.rcc\n")}},
        {"bundle with an empty text", 101, "xx-XX", "???", {ExePath("xx-XX.rcc\n")}},
        {"bundle text with a tab", 102, "xx-XX", "xx FN2\ttab", {ExePath("xx-XX.rcc\n")}},
        {"file that is no bundle: built in, no Fehler", 105, "broken-XX", german105,
         {ExePath("broken-XX.rcc\n")}},
        {"code with an extension gets no suffix", 104, "xx-XX.lang", "xx Maus", {ExePath("xx-XX.lang\n")}},
        {"code ending in .rcc", 104, "xx-XX.rcc", "xx Maus", {ExePath("xx-XX.rcc\n")}},
        {"extension not found as such", 104, "en-EN.lang", "Mausoptionen", {ExePath("en-EN.lang\n"), Fehler}},
        {"id 0 with a bundle", 0, LANGUAGE_ENGLISH, "", {ExePath("en-EN.rcc\n")}},
        {"id 0 without a bundle", 0, "zz-ZZ", "", {ExePath("zz-ZZ.rcc\n"), Fehler}},
        {"empty code: built in, no trace", 105, "", german105, {}},
        {"empty code, id unknown", 124, "", "???", {}},
        {"empty code, id 0", 0, "", "", {}},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so no case sees an earlier case's output.
        DebugCapture capture;
        const QString text = LoadLanguageString(c.id, c.code);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(capture.Texts(), c.debug) << c.name;
    }
}

TEST(LoadLanguageString, LeavesNoBundleMappedAndReadsTheFileEachTime)
{
    // Asking xx-XX, then English, then xx-XX again shows each answer comes from the file named in
    // that call; the tree comparison shows no bundle stays under the resource root.
    const QStringList before = ResourceTree();
    EXPECT_EQ(LoadLanguageString(104, "xx-XX"), "xx Maus");
    EXPECT_EQ(LoadLanguageString(104, LANGUAGE_ENGLISH), "Mouse Options");
    EXPECT_EQ(LoadLanguageString(104, "xx-XX"), "xx Maus");
    EXPECT_EQ(ResourceTree(), before);
}

TEST(DebugOutput, WritesTheTextAsItStandsOnlyWhenTurnedOn)
{
    // Only checked when QT_LOGGING_RULES is unset, since those rules can turn the category on.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
        EXPECT_FALSE(k4mDebug().isDebugEnabled());
    }
    DebugCapture capture;
    DebugOutput(QStringLiteral("  zwei Blanks, ein Ende \n"));
    DebugOutput(QString::fromUtf8("Key löschen\n"));
    // Leading and trailing blanks, the newline and the non-ASCII letter must all arrive unchanged,
    // with no line added.
    EXPECT_EQ(capture.Texts(),
              (QStringList{"  zwei Blanks, ein Ende \n", QString::fromUtf8("Key löschen\n")}));
}

struct BuiltInTableCase {
    const char* Name;
    const char* Content;  // nullptr: no file
    std::vector<unsigned> Ids;
    const char* Fault;  // what the debugger output names; nullptr: no output
};

// The built-in table is the one table without a language to fall back on: one that does not
// serve must be said, not pass for a table without strings.
TEST(LoadBuiltInTable, SaysInTheDebuggerOutputWhenTheTableDoesNotServe)
{
    const BuiltInTableCase cases[] = {
        {"a table", "101\tEins\n\n102\tZwei\n", {101, 102}, nullptr},
        {"an empty file", "", {}, nullptr},
        {"a line without a tab", "101\tEins\nzwei\n", {}, "line 2: no tab after the id"},
        {"an id twice", "101\tEins\n101\tZwei\n", {}, "line 2: id 101 appears twice"},
        {"no file", nullptr, {}, "No such file or directory"},
    };
    for (const BuiltInTableCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new folder per case, so the no-file case cannot find a file left by another case.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("strings.txt"));
        if (c.Content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The empty case writes zero bytes but still creates the file, which is what tells it
            // apart from the no-file case.
            ASSERT_EQ(file.write(c.Content), qint64(std::strlen(c.Content)));
        }
        DebugCapture capture;
        const StringTable table = LoadBuiltInTable(path);
        EXPECT_EQ(table.Ids(), c.Ids);
        if (!c.Fault) {
            EXPECT_TRUE(capture.Texts().isEmpty()) << capture.Texts().join(u'|').toStdString();
            continue;
        }
        // One line per fault, naming the path and the fault and ending with a newline like the
        // other trace lines.
        EXPECT_EQ(capture.Texts().size(), 1);
        const QString said = capture.Texts().value(0);  // empty when nothing was said
        EXPECT_TRUE(said.contains(path)) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.Fault))) << said.toStdString();
        EXPECT_TRUE(said.endsWith(u'\n')) << said.toStdString();
    }
}

// A window with controls as the dialog builder makes them.
QWidget* AddControl(QWidget* control, QWidget* parent, int id)
{
    control->setParent(parent);
    control->setProperty(CONTROL_ID_PROPERTY, id);
    return control;
}

TEST(FindControl, FindsTheNearestControlOfTheWindowOnly)
{
    QWidget window;
    QWidget* label = AddControl(new QLabel, &window, 1067);
    QWidget* group = AddControl(new QGroupBox, &window, 1057);
    QWidget* nested = AddControl(new QCheckBox, group, 1008);
    QWidget* page = AddControl(new QWidget, &window, 102);
    AddControl(new QLabel, page, 1067);  // same id deeper down: the window's own one wins
    auto* dialog = new QDialog(&window);  // another window: not searched
    AddControl(new QPushButton, dialog, 1044);
    // The id becomes a string, so FindControl(&window, 0) finding nothing below shows this control
    // does not answer to 0.
    AddControl(new QLabel, &window, 0)->setProperty(CONTROL_ID_PROPERTY, QStringLiteral("x"));

    EXPECT_EQ(FindControl(&window, 1067), label);
    EXPECT_EQ(FindControl(&window, 1057), group);
    EXPECT_EQ(FindControl(&window, 1008), nested);
    // The dialog is a child of window but a separate window, so its button is not found.
    EXPECT_EQ(FindControl(&window, 1044), nullptr);
    EXPECT_EQ(FindControl(&window, 0), nullptr);
    EXPECT_EQ(FindControl(&window, 4711), nullptr);
    EXPECT_EQ(FindControl(nullptr, 1067), nullptr);
}

TEST(SetItemTextFromLanguage, SetsTheTextOfTheControlWithThatId)
{
    QWidget window;
    auto* button = static_cast<QPushButton*>(AddControl(new QPushButton("x"), &window, 1028));
    auto* check = static_cast<QCheckBox*>(AddControl(new QCheckBox("x"), &window, 1008));
    auto* group = static_cast<QGroupBox*>(AddControl(new QGroupBox("x"), &window, 1057));
    auto* label = static_cast<QLabel*>(AddControl(new QLabel("x"), &window, 1067));

    SetItemTextFromLanguage(&window, 1028, LANGUAGE_ENGLISH);
    SetItemTextFromLanguage(&window, 1008, LANGUAGE_ENGLISH);
    SetItemTextFromLanguage(&window, 1057, "");
    SetItemTextFromLanguage(&window, 1067, "xx-XX");
    SetItemTextFromLanguage(&window, 4711, LANGUAGE_ENGLISH);  // no such control: nothing happens

    EXPECT_EQ(button->text(), "Close");
    EXPECT_EQ(check->text(), "Inverted X axis");
    EXPECT_EQ(group->title(), "Optionen");
    EXPECT_EQ(label->text(), "???");
}

TEST(FrameLanguageCode, IsTheCodeOfTheNearestMainWindowWhenItIsTheMainFrame)
{
    CMainFrame frame;
    frame.LanguageCode = LANGUAGE_ENGLISH;
    auto* view = new QWidget(&frame);
    auto* page = new QWidget(view);
    QDialog dialog(page);  // a dialog's parent chain leads to the frame too
    auto* inDialog = new QWidget(&dialog);

    EXPECT_EQ(FrameLanguageCode(page), LANGUAGE_ENGLISH);
    EXPECT_EQ(FrameLanguageCode(&dialog), LANGUAGE_ENGLISH);
    EXPECT_EQ(FrameLanguageCode(inDialog), LANGUAGE_ENGLISH);
    // Clearing shows an empty code is returned as it stands, not replaced by the German default.
    frame.LanguageCode.clear();
    EXPECT_EQ(FrameLanguageCode(page), "");  // the frame's copy as it stands

    QMainWindow other;  // a main window that is not the main frame, inside the frame
    other.setParent(&frame, Qt::Window);
    auto* otherPage = new QWidget(&other);
    // The nearest main window is other, which is not the frame, so the search stops there and
    // gives German, although the frame lies further up.
    EXPECT_EQ(FrameLanguageCode(otherPage), LANGUAGE_GERMAN);

    QWidget alone;
    EXPECT_EQ(FrameLanguageCode(&alone), LANGUAGE_GERMAN);
    EXPECT_EQ(FrameLanguageCode(&frame), LANGUAGE_GERMAN);  // only ancestors count
    EXPECT_EQ(FrameLanguageCode(nullptr), LANGUAGE_GERMAN);
}

}  // namespace
