#include "language/language.h"

#include "controls/debug_output.h"
#include "controls/dialog_builder.h"
#include "controls/find_control.h"
#include "language/language_holder.h"
#include "language/string_table.h"
#include "resources/resource_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QResource>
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
    static const StringTable table = LoadBuiltInTable(BuiltInTablePath);
    return table;
}

// A code names its file directly when its last path component has an extension of its own.
bool HasFileNameExtension(const QString& code)
{
    const qsizetype slash = code.lastIndexOf(u'/');
    return code.indexOf(u'.', slash + 1) >= 0;
}

// A language bundle, mapped for as long as one lookup reads it. A file that is no bundle is
// refused and stays unmapped.
class MappedBundle {
public:
    explicit MappedBundle(const QString& path)
        : Path(QFileInfo(path).absoluteFilePath())
        , Mapped(QResource::registerResource(Path, BundleRoot))
    {
    }
    ~MappedBundle()
    {
        if (Mapped)
            QResource::unregisterResource(Path, BundleRoot);
    }
    MappedBundle(const MappedBundle&) = delete;
    MappedBundle& operator=(const MappedBundle&) = delete;

    bool IsMapped() const { return Mapped; }

    // The text of id; empty when the bundle lacks the id or its table cannot be read (the bundle
    // is still the only module asked).
    QString String(unsigned id) const
    {
        const std::optional<StringTable> table = StringTable::Load(BundleTablePath);
        if (!table)
            return {};
        return table->Find(id).value_or(QString());
    }

private:
    QString Path;
    bool Mapped;
};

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

StringTable LoadBuiltInTable(const QString& path)
{
    QString error;
    std::optional<StringTable> table = StringTable::Load(path, &error);
    if (!table) {
        DebugOutput(QStringLiteral("Built-in string table %1 left empty (%2)\n").arg(path, error));
        return {};
    }
    return std::move(*table);
}

QString LanguageBundlePath(const QString& code)
{
    QString path = GetExeFolder() + u'/' + code;
    if (!HasFileNameExtension(code))
        path += QStringLiteral(".rcc");
    return path;
}

QString LoadLanguageString(unsigned id, QString code)
{
    std::optional<MappedBundle> bundle;
    if (!code.isEmpty()) {
        const QString path = LanguageBundlePath(code);
        DebugOutput(path + u'\n');
        if (QFileInfo::exists(path))
            bundle.emplace(path);  // one that cannot be mapped leaves the built-in table to serve
        else
            DebugOutput(QStringLiteral("Fehler, DLL nicht gefunden!\n"));
    }

    QString text;
    if (id != 0) {
        text = bundle && bundle->IsMapped() ? bundle->String(id) : BuiltInString(id);
        if (text.isEmpty())
            text = MissingText;
    }
    return text;
}

std::function<QString(unsigned id)> MessageTexts(const QString& code)
{
    return [code](unsigned id) { return id == IDS_APP_TITLE ? BuiltInString(id) : LoadLanguageString(id, code); };
}

std::optional<QString> LoadBundleString(unsigned id, const QString& code)
{
    const MappedBundle bundle(LanguageBundlePath(code));
    if (!bundle.IsMapped())
        return std::nullopt;
    return bundle.String(id);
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
    const auto* holder = dynamic_cast<const LanguageHolder*>(NearestMainWindow(widget));
    return holder ? holder->HeldLanguageCode() : LANGUAGE_GERMAN;
}

void ApplyLanguageTexts(QWidget* window, std::span<const unsigned> controls, unsigned captionId)
{
    const QString code = FrameLanguageCode(window);
    for (unsigned id : controls)
        SetItemTextFromLanguage(window, id, code);
    if (captionId != 0)
        window->setWindowTitle(LoadLanguageString(captionId, code));
}
