#pragma once
// The main window as an operator meets it: reminders and tips off, signed in
// as admin through the login dialog.
#include "tests/support/dialogs.h"

class TF_MainForm;

void signInToMain(TF_MainForm &main, ScriptedDialogs &dialogs);
