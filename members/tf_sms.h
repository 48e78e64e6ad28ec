#pragma once
// Bulk SMS ("发送短信"): a batch of members under the operator's rows, the
// typed text sent to each with its outcome recorded, and the history of
// messages with resend. Kept once created.
#include "base/sql_conn.h"
#include "members/sms_send.h"
#include "ui/form.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

inline const QString kSmsDefaultText = QStringLiteral("尊敬的{hyname}您好：");

class TF_Sms : public HvForm {
    Q_OBJECT
public:
    explicit TF_Sms(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void btnAddClick();
    void pickerSearch();
    void pickerOK();
    void btnDeleClick();
    void dateChanged();
    // Starts sending the batch beside the window; false when a check refused it.
    bool btnSendClick();
    // Stops after the message being sent.
    void btnStopClick();
    bool sending() const { return m_sending; }
    void searchHistory();
    void btnDele2Click();
    void btnDeleAllClick();
    void btnResendClick();
    void btnOutClick();
    void btnCsClick();

    QTabWidget *cxTab;
    QLabel *ldjh, *lprogress;
    QDateEdit *tdate, *d1, *d2;
    QComboBox *comPreset;
    QPlainTextEdit *tnote;
    QLineEdit *tkeyHy, *tkey2;
    QWidget *pickerPanel;
    DataGrid *gridSms, *gridHy, *gridList;
    QPushButton *btnSend, *btnStop;

protected:
    void done(int r) override;

public:
    // Reads the operator's rows of the batch again.
    void reopenBatch();

private:
    void newBatch();
    // The batch's number as the rules gave it back (shown).
    void takeNumber(const QString &no);
    void sendNext();
    void recordOutcome(const QVariant &id, const QString &msg, const QString &mobile, const sms::Result &res);
    void finishSending();
    // The batch going out.
    struct Run {
        ResultSet rows;
        QString text, error;
        int next = 0, ok = 0, failed = 0, unknown = 0, unsent = 0;
        bool stop = false;
    } m_run;
    bool m_closeAfterSending = false;
    QString m_djh;
    bool m_filling = false;
    bool m_sending = false;
};

extern TF_Sms *F_Sms;
