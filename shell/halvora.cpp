#include "shell/halvora.h"
#include "shell/error_handler.h"
#include "shell/forms.h"
#include "books/data_module.h"
#include "ui/application.h"
#include "base/instance_lock.h"
#include "shell/tf_loading.h"
#include "shell/tf_main_form.h"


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

int halvoraMain(int argc, char **argv)
{
    // 1. another copy running: end at once, no window, no message
    InstanceLock lock(kInstanceLockName, qEnvironmentVariable("HALVORA_LOCK_DIR"));
    if (!lock.acquire()) return 0;

    // 2.
    HvApplication app(argc, argv);
    HvApplication::setErrorHandler(&ApplicationEvents1Exception);
    registerAllForms();
    if (qEnvironmentVariableIsSet("HALVORA_HOME")) setExeDir(qEnvironmentVariable("HALVORA_HOME"));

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
    if (qEnvironmentVariableIsSet("HALVORA_QUIT_AFTER_START")) return 0;
    int rc = app.exec();

    // 7.
    delete F_MainForm;
    F_MainForm = nullptr;
    delete F_DataModule;
    F_DataModule = nullptr;
    lock.release();
    return rc;
}
