#include "window/qel_app.h"

#include "controls/message_box.h"
#include "disk/disk_open.h"
#include "language/language.h"
#include "resources/resource_ids.h"
#include "window/about_dlg.h"
#include "window/main_frame.h"
#include "window/qel_doc.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name under which the desktop knows the program: its desktop file, without ".desktop".
const QString DesktopFileName = QStringLiteral("k4m-editor");

QString CommandLineFileName(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-'))
            return arguments[i];
    }
    return {};
}

// Why a file could not be opened: the string of the reason for the error number.
unsigned OpenFailureReason(int error)
{
    switch (error) {
    case ENOENT:
        return IDS_OPEN_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return IDS_OPEN_INVALID_PATH;
    case EACCES:
    case EPERM:
        return IDS_OPEN_ACCESS_DENIED;
    case EISDIR:
        return IDS_OPEN_FOLDER;
    case EINVAL:
        return IDS_OPEN_NOT_REGULAR;
    case EMFILE:
    case ENFILE:
        return IDS_OPEN_TOO_MANY_FILES;
    default:
        return IDS_OPEN_UNEXPECTED;
    }
}

}  // namespace

void ShowCannotOpen(QWidget* owner, const QString& code, const QString& path, int error)
{
    const auto textOf = MessageTexts(code);
    // The caption is the window's title, the same in every language.
    ShowMessageById(owner,
                    {.TextId = IDS_CANNOT_OPEN,
                     .CaptionId = IDS_APP_TITLE,
                     .Icon = QMessageBox::Warning,
                     .Argument = path,
                     .Suffix = u'\n' + textOf(OpenFailureReason(error))},
                    textOf);
}

CQelApp::CQelApp()
{
    QGuiApplication::setDesktopFileName(DesktopFileName);
}

CQelApp::~CQelApp() = default;

bool CQelApp::InitInstance(const QStringList& arguments)
{
    Document = std::make_unique<CQelDoc>();
    Frame = std::make_unique<CMainFrame>();

    const QString fileName = CommandLineFileName(arguments);
    const bool opened = fileName.isEmpty() ? Document->OnNewDocument() : OpenDocumentFile(fileName);
    if (!opened) {
        Frame.reset();
        Document.reset();
        return false;
    }
    Frame->show();
    return true;
}

bool CQelApp::OpenDocumentFile(const QString& path)
{
    // Not read, but opened like a Keytable file: only a regular file, looked at before it is opened.
    struct stat status {};
    const int fd = OpenForReading(path, status);
    if (fd < 0) {
        // In German, as the whole start is.
        const int error = errno;
        ShowCannotOpen(nullptr, LANGUAGE_GERMAN, path, error);
        return false;
    }
    // The document reads nothing of it; the descriptor is closed on every path.
    QFile file;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        Document->Serialize(file);
        file.close();
    } else {
        ::close(fd);
    }
    return true;
}

int CQelApp::ExitInstance(int status)
{
    Frame.reset();
    Document.reset();
    return status;
}

std::unique_ptr<QTranslator> CQelApp::InstallPlatformTexts(const QLocale& locale)
{
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(texts.get()))
        return nullptr;
    return texts;
}

int CQelApp::Run()
{
    // The platform's own texts follow the system's language, whatever the editor's language is.
    PlatformTexts = InstallPlatformTexts(QLocale());
    const int status = InitInstance(QCoreApplication::arguments()) ? QApplication::exec() : EXIT_FAILURE;
    return ExitInstance(status);
}

void CQelApp::OnAppAbout()
{
    CAboutDlg dialog(nullptr);
    dialog.DoModal();
}
