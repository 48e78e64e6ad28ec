#pragma once
// The operator's desk: a top bar of general functions, seven groups on the
// left and, to the right, one flow diagram per group whose buttons open the
// business forms (through the form registry, after the rights test). It runs
// the start-up sign-in, reloads the parameters when activated, shows the tip
// of the day and today's reminders once after start-up, keeps the backup
// timer and asks before the program ends.
#include <QMainWindow>
#include <QHash>
#include <QPointer>

class ActivationWatcher;
class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;
class TF_Login;
struct MainEntry;

class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget *parent = nullptr);
    ~TF_MainForm() override;

    // Starts the window the way the program does: the first display (with
    // the sign-in) runs once the event loop is up.
    void startUp();
    void FormShow();
    void FormActivate();
    void Timer1Timer();
    void TimerBackUpTimer();
    void menuClick(int group);
    // The click of an entry (a group button, a popup item or a top-bar button).
    void entryClick(const QString &object);
    void relogin();
    // After the book in use was replaced (restore, clearing): the sign-in of
    // the start-up, whose cancel ends the program.
    void signInAgain();
    // The backup timer every `hours` hours; 0 stops it. A running timer with
    // the same period keeps its countdown.
    void setBackupTimer(int hours);
    // A key as the window sees it before its controls; true when used.
    bool pressKey(int key);

    int activationCount() const;
    bool closing() const { return m_mainClosing == QLatin1String("1"); }
    int visibleGroup() const { return m_group; }

    QTimer *Timer1, *TimerBackUp;
    QMenu *PopupMenu_Pos;
    QLabel *RzStatusPane_Admin, *RzStatusPane_Rj, *RzStatusPane_LoginTime;
    QLabel *RzStatusPane_Notice; // notices of work started here

signals:
    // The program must end (exit confirmed, or the start-up sign-in cancelled).
    void programEnded(int code);

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildTopBar(QWidget *bar);
    QWidget *buildPanel(int group);
    void applyModes();
    void refreshEntries();
    bool allowed(const MainEntry &e);
    void openEntry(const MainEntry &e);
    void setPanes();
    // "登录时间:" with the time of the sign-in just made.
    void showLoginTime();
    void endProgram(int code);

    ActivationWatcher *m_watcher;
    QString m_mainClosing;
    int m_group = 1;
    bool m_firstShown = false;
    QHash<QString, QPointer<QAbstractButton>> m_buttons;
    QHash<QString, QAction *> m_actions;
    QPushButton *m_menuBtn[8] = {};
    QWidget *m_panels[8] = {};
    QStackedWidget *m_stack = nullptr;
};

extern TF_MainForm *F_MainForm;
