#include "shell/halvora.h"
#include "shell/error_handler.h"
#include "shell/forms.h"
#include "books/data_module.h"
#include "books/mark_claim.h"
#include "ui/application.h"
#include "base/instance_lock.h"
#include "shell/tf_loading.h"
#include "shell/tf_main_form.h"
#include "base/paths.h"
#include "ui/msg_box.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QLocalSocket>
#include <QRegularExpression>
#include <unistd.h>


bool startDataModule()
{
    if (!F_DataModule) F_DataModule = new TF_DataModule;
    try {
        F_DataModule->DataModuleCreate();
    } catch (const std::exception &e) {
        const bool fatal = ApplicationEvents1Exception(e);
        const auto *se = dynamic_cast<const SqlError *>(&e);
        if (fatal || (se && se->isCantOpen())) return false;
    }
    return true;
}

QString instanceName(const QString &programFolder)
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = QString::number(qulonglong(getuid()));
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QByteArray folder = QDir::cleanPath(QDir(programFolder).absolutePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12);
    return kInstanceLockName + QLatin1Char('-') + user.left(32) + QLatin1Char('-') + QString::fromLatin1(hash);
}

namespace {
// Qt's Chinese translations with the words they lack: the kinds of entries
// the file dialogs list ("Folder", "%1 File"), which would read English.
class QtTranslations : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        QString t = QTranslator::translate(context, source, disambiguation, n);
        if (!t.isEmpty() || qstrcmp(context, "QAbstractFileIconProvider") != 0) return t;
        static const struct {
            const char *source, *chinese;
        } kWords[] = {{"Folder", "文件夹"}, {"File Folder", "文件夹"}, {"File", "文件"}, {"%1 File", "%1 文件"},
                      {"Drive", "驱动器"},  {"Shortcut", "快捷方式"},   {"Alias", "替身"}};
        for (const auto &w : kWords)
            if (qstrcmp(w.source, source) == 0) return QString::fromUtf8(w.chinese);
        return t;
    }
};
} // namespace

QTranslator *installQtTranslations()
{
    auto *t = new QtTranslations(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

void useChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

namespace {
// The running copy's window to the front, asked for by a second start.
bool askRunningCopyToShow(const QString &name)
{
    QLocalSocket s;
    s.connectToServer(name);
    if (!s.waitForConnected(1000)) return false;
    s.write("show\n");
    return s.waitForBytesWritten(1000);
}

void listenForSecondStarts(const QString &name, QObject *parent)
{
    auto *server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name); // a socket a crashed copy left (we hold the lock)
    if (!server->listen(name)) return;
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *c = server->nextPendingConnection()) {
            QObject::connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
            if (F_MainForm) {
                if (F_MainForm->isMinimized()) F_MainForm->showMaximized();
                F_MainForm->raise();
                F_MainForm->activateWindow();
            }
        }
    });
}
} // namespace

// The end of the program, in order while the application still runs: the
// windows (the main window, then every kept form), then the data module. A
// window left to the end of the process would have its grids let go of the
// shared datasets after the application, starting timers no thread runs any
// more ("QBasicTimer can only be used with threads started with QThread").
void closeInOrder()
{
    delete F_MainForm;
    F_MainForm = nullptr;
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows << w;
    for (const QPointer<QWidget> &w : std::as_const(windows)) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete F_DataModule;
    F_DataModule = nullptr;
}

int halvoraMain(int argc, char **argv)
{
    HvApplication app(argc, argv);
    useChineseLocale();
    if (qEnvironmentVariableIsSet("HALVORA_HOME")) setExeDir(qEnvironmentVariable("HALVORA_HOME"));

    // 1. another copy of this program folder running for this user: its
    // window comes to the front, or the start says so
    const QString name = instanceName(exeDir());
    InstanceLock lock(name, qEnvironmentVariable("HALVORA_LOCK_DIR"));
    if (!lock.acquire()) {
        if (!askRunningCopyToShow(name)) Msg::info(kAlreadyRunning);
        return 0;
    }
    listenForSecondStarts(name, &app);

    // 2.
    installQtTranslations();
    HvApplication::setErrorHandler(&ApplicationEvents1Exception);
    // A mark another program took while this one ran is told as soon as the
    // program takes events.
    setMarkTakenNotice([](const QString &text) { Msg::warning(text); });
    registerAllForms();

    // 3. splash
    {
        F_Loading = new TF_Loading;
        F_Loading->exec();
        F_Loading->repaint();
        F_Loading->hide();
        delete F_Loading;
        F_Loading = nullptr;
    }

    // 4. main window before the data module: nothing in its creation touches the database
    F_MainForm = new TF_MainForm;

    // 5. data module on data/jxc.mdb
    if (!startDataModule()) {
        delete F_MainForm;
        F_MainForm = nullptr;
        delete F_DataModule;
        F_DataModule = nullptr;
        return 1;
    }

    // 6. message loop (the main window's first display starts the sign-in)
    QApplication::setStyle(QStringLiteral("Fusion"));
    QObject::connect(F_MainForm, &TF_MainForm::programEnded, &app, [](int code) { QCoreApplication::exit(code); });
    F_MainForm->startUp();
    const int rc = qEnvironmentVariableIsSet("HALVORA_QUIT_AFTER_START") ? 0 : app.exec();

    // 7.
    closeInOrder();
    lock.release();
    return rc;
}
