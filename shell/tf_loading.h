#pragma once
// The splash shown while the program starts.
#include <QDialog>

class QLabel;
class QTimer;

class TF_Loading : public QDialog {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *lMsg;
    QTimer *Timer1;
    int state() const { return m_state; }

    // All start-up work; closes the splash at the end.
    void FormActivate();
    void Timer1Timer();
    // Marks the executable in our settings store (in place of the registry's
    // compatibility layers); an existing value is left alone.
    static void setRegDEP();

protected:
    void showEvent(QShowEvent *e) override;

private:
    int m_state = 0;
    bool m_activated = false;
};

extern TF_Loading *F_Loading;
