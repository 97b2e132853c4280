#include "language.h"

#include "control_ids.h"
#include "debug_output.h"
#include "dialog_builder.h"
#include "string_table.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMainWindow>
#include <QResource>
#include <QVariant>
#include <QWidget>

#include <filesystem>
#include <system_error>

namespace {

// The built-in German table, compiled in as a Qt resource.
const QString BuiltInTablePath = QStringLiteral(":/k4m/strings/de-DE.txt");

// Where a language bundle is mapped while one lookup reads it, and its table inside the bundle.
const QString BundleRoot = QStringLiteral("/k4m-language-bundle");
const QString BundleTablePath = QStringLiteral(":/k4m-language-bundle/strings.txt");

const QString MissingText = QStringLiteral("???");

const StringTable& BuiltInTable()
{
    static const StringTable table = StringTable::Load(BuiltInTablePath).value_or(StringTable{});
    return table;
}

// A code names its file directly when its last path component has an extension of its own.
bool HasFileNameExtension(const QString& code)
{
    const qsizetype slash = code.lastIndexOf(u'/');
    return code.indexOf(u'.', slash + 1) >= 0;
}

// The text of id in the bundle that is mapped right now; empty when it lacks the id or its table
// cannot be read (the bundle is still the only module asked).
QString BundleString(unsigned id)
{
    const std::optional<StringTable> table = StringTable::Load(BundleTablePath);
    if (!table)
        return {};
    return table->Find(id).value_or(QString());
}

}  // namespace

QString GetExeFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const QString path = QFile::decodeName(QByteArray::fromStdString(exe.native()));
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return {};
    return path.left(slash);
}

QString BuiltInString(unsigned id)
{
    return BuiltInTable().Find(id).value_or(QString());
}

QString LoadLanguageString(unsigned id, QString code)
{
    QString bundlePath;
    bool bundleMapped = false;
    if (!code.isEmpty()) {
        bundlePath = GetExeFolder() + u'/' + code;
        if (!HasFileNameExtension(code))
            bundlePath += QStringLiteral(".rcc");
        DebugOutput(bundlePath + u'\n');
        if (QFileInfo::exists(bundlePath)) {
            bundlePath = QFileInfo(bundlePath).absoluteFilePath();
            // A file that is no bundle is refused here and the built-in table serves.
            bundleMapped = QResource::registerResource(bundlePath, BundleRoot);
        } else {
            DebugOutput(QStringLiteral("Fehler, DLL nicht gefunden!\n"));
        }
    }

    QString text;
    if (id != 0) {
        text = bundleMapped ? BundleString(id) : BuiltInString(id);
        if (text.isEmpty())
            text = MissingText;
    }

    if (bundleMapped)
        QResource::unregisterResource(bundlePath, BundleRoot);
    return text;
}

void SetItemTextFromLanguage(QWidget* window, unsigned id, const QString& code)
{
    const QString text = LoadLanguageString(id, code);
    QWidget* control = FindControl(window, int(id));
    if (!control)
        return;
    if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (control->metaObject()->indexOfProperty("text") >= 0)
        control->setProperty("text", text);
    else
        control->setWindowTitle(text);
    FitControlToText(control);
}

QString FrameLanguageCode(const QWidget* widget)
{
    for (const QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (qobject_cast<const QMainWindow*>(ancestor)) {
            if (ancestor->inherits("CMainFrame"))
                return ancestor->property("LanguageCode").toString();
            break;
        }
    }
    return LANGUAGE_GERMAN;
}

void ApplyLanguageTexts(QWidget* window, std::span<const unsigned> controls, unsigned captionId)
{
    const QString code = FrameLanguageCode(window);
    for (unsigned id : controls)
        SetItemTextFromLanguage(window, id, code);
    if (captionId != 0)
        window->setWindowTitle(LoadLanguageString(captionId, code));
}
