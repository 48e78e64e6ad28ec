#pragma once
// Bulk SMS ("发送短信"): a batch of members under the operator's rows, the
// typed text sent to each with its outcome recorded, and the history of
// messages with resend. Kept once created.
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
    // Sends the batch; false when a check refused it.
    bool btnSendClick();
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
    QPushButton *btnSend;

protected:
    void done(int r) override;

public:
    // Reads the operator's rows of the batch again.
    void reopenBatch();

private:
    void newBatch();
    void claimNumber();
    // Moves the operator's unsent rows to the next number of the batch date.
    void renumberBatch();
    QString m_djh;
    bool m_filling = false;
    bool m_sending = false;
};

extern TF_Sms *F_Sms;
