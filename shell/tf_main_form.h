#pragma once
// The operator's desk. (Menus, login and timers come with the main window's
// own work; this is the window the program runs in.)
#include <QMainWindow>

class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget *parent = nullptr);
};

extern TF_MainForm *F_MainForm;
