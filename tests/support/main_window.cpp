/*
 * Zeroes cs_tx and cs_mryt, connects and then disconnects the registry database, scripts the login
 * dialog to choose admin, then shows the main form.
 */
#include "tests/support/main_window.h"
#include "books/data_module.h"
#include "shell/tf_main_form.h"

void signInToMain(TF_MainForm &main, ScriptedDialogs &dialogs)
{
    execSql("update jxc_xtcs set cs_tx=0, cs_mryt=0");
    connectRegistryDb();
    disconnectRegistryDb();
    dialogs.expect("F_Login", [](QDialog *d) {
        ui::select(d, "comAdmin", "admin");
        ui::click(d, "btnOK");
    });
    main.FormShow();
}
