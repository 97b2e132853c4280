#include "window/qel_app.h"

#include "disk/disk_open.h"
#include "keytable/keytable_dialog.h"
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

}  // namespace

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
