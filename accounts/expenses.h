#pragma once
// Expense (FY) and income (SR) records of jxc_yyfy as their dialogs save them,
// and their types (jxc_fylx). A refusal raises PostingRefused
// (engine/post_docs.h) before anything is written.
#include <QDate>
#include <QString>

enum class RecordSide { Expense, Income };

inline const QString kTypeMissingExpense = QStringLiteral("请选择费用类型！");
inline const QString kTypeMissingIncome = QStringLiteral("请选择收入类型！");
inline const QString kDeptRequired = QStringLiteral("请选择部门！");
inline const QString kAddNewDept = QStringLiteral("添加新部门...");
inline const QString kTypeExists = QStringLiteral("类型已经存在，不能加入！");
inline const QString kTypeBuiltIn = QStringLiteral("系统内置类型，不能删除！");
inline const QString kTypeInUse = QStringLiteral("该项目类型已发生业务，不能删除！");
inline const QString kTypeBuiltInRename = QStringLiteral("系统内置类型，不能修改类型名称！");
inline const QString kTypeInUseRename = QStringLiteral("该项目类型已发生业务，不能修改类型名称！");
inline const QString kRecordChangedMeanwhile = QStringLiteral("该记录已被审核或删除，不能修改！");

struct RecordInput {
    QString type;    // fy_lx as listed
    double amount = 0; // as entered (expenses are stored negated)
    QString staffSn; // u_sn
    QString staffName;
    QString deptSn;  // de_sn
    QString deptName;
    QString account; // fy_kmmc: an account name or "不记入账户"
    QString note;
    QDate date;
};

// Checks and saves a new record; returns its number.
QString addRecord(RecordSide side, const RecordInput &in);
// Checks and changes the pending record (jxc_yyfy.id); the number stays.
void modifyRecord(RecordSide side, qlonglong id, const RecordInput &in);
// id of the record with the number ("" when none).
QString recordId(const QString &djh);

// Types: fx 0 expense, 1 income.
void addType(int fx, const QString &name, const QString &note);
// The two built-in types and a type any record uses keep their name.
// `seen`: typeStamp as the dialog showed the type ("" checks nothing); a type
// changed meanwhile is refused (kRowChangedElsewhere), nothing written.
void modifyType(qlonglong id, const QString &name, const QString &note, const QString &seen = {});
QString typeStamp(qlonglong id);
QString typeDeleteRefusal(const QString &name);
void deleteType(qlonglong id);
