#pragma once
// Deleting opening batches: the number of rows chosen, "确认删除(F5)" asks
// once, deletes each row that is not in use and lists those that are.
#include "ui/form.h"

#include <QVector>

class QLabel;
class QTextEdit;

class TF_QcjzXc_Dele : public HvForm {
    Q_OBJECT
public:
    TF_QcjzXc_Dele(const QString &ckSn, const QVector<qint64> &batchIds, QWidget *parent = nullptr);
    void btnDeleClick();
    int deleted() const { return m_deleted; }

    QLabel *lNum;
    QTextEdit *tnote;
    QPushButton *btnDele, *btnExit;

private:
    QString m_ckSn;
    QVector<qint64> m_ids;
    int m_deleted = 0;
};
