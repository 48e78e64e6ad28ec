#pragma once
// The lists of the expense and income window over jxc_yyfy: pending records,
// audited detail (expense and income rows of every writer) and the sum per
// type and department.
#include <QString>

class Dataset;

struct RecordFilter {
    QString from;  // "yyyy-MM-dd"
    QString to;    // "yyyy-MM-dd" (the whole day counts)
    QString type;  // "" or "全部项目" for every type
    QString dept;  // de_sn; "" or "-1" for every department
    QString key;   // detail and summary: number, account, note (detail also the staff name)
};

inline const QString kAllTypes = QStringLiteral("全部项目");
inline const QString kAllDepts = QStringLiteral("所有部门");

void openPendingRecords(Dataset &q, const RecordFilter &f);
void openRecordDetail(Dataset &q, const RecordFilter &f);
void openRecordSummary(Dataset &q, const RecordFilter &f);
