#pragma once
// Maintenance (jxc_yhjl) and after-sales service (jxc_fwjl) records: the batch
// lists they are taken from, the cart they are collected in, the save checks
// and the save itself, usable without a window. Nothing here is posted.
//
// The cart is kept in jxc_tempspxf under the operator's name and a tag of
// this program run (ts_bz2), so two workstations signed in under one operator
// name never see, empty or save each other's lines.
#include "base/sql_conn.h"

#include <QString>

#include <optional>

class Dataset;

inline const QString kCareDuplicate = QStringLiteral("该商品已加入，不能重复加入！");
inline const QString kCareNegativeQty = QStringLiteral("数量不能为负数！");
inline const QString kCareQtyNotNumber = QStringLiteral("数量必须为数字！");
inline const QString kCareDeleteLine = QStringLiteral("您确定要删除当前选中的商品吗！");
inline const QString kYhjlEmpty = QStringLiteral("没有要养护的商品，不能保存！");
inline const QString kYhjlNoWgzl = QStringLiteral("外观质量不能为空！");
inline const QString kYhjlNoCsjg = QStringLiteral("测试结果不能为空！");
inline const QString kYhjlConfirm =
    QStringLiteral("养护记录保存后如果有问题可以在“养护查询”\r\n\r\n功能中删除或修改，是否确认保存？");
inline const QString kYhjlUnsaved = QStringLiteral("当前养护记录还未保存，是否保存？");
inline const QString kFwjlEmpty = QStringLiteral("没有要售后服务的商品，不能保存！");
inline const QString kFwjlNoNr = QStringLiteral("服务内容不能为空！");
inline const QString kFwjlNoCljg = QStringLiteral("处理结果不能为空！");
inline const QString kFwjlConfirm =
    QStringLiteral("售后服务记录保存后如果有问题可以在“售后服务查询”\r\n\r\n功能中删除或修改，是否确认保存？");
inline const QString kFwjlUnsaved = QStringLiteral("当前售后服务记录还未保存，是否保存？");

// One batch as the lists show it.
struct CareBatch {
    QString gSn, ph, mjph, scrq, yxq;
};

// The product and stock data the line dialogs show for a batch.
struct CareBatchInfo {
    QString gSn, gName, ggName, dwName, colorName, sccs, bz;
    double kcSl = 0;
};

// The cart of one program run of one operator.
struct CareCart {
    QString operatorName;
    QString tag;
    // The signed-in operator's cart of this program run.
    static CareCart thisRun();

    // Opens the cart grid's dataset on the lines, newest first.
    void open(Dataset &q) const;
    int count() const;
    // True when a line holds the same product, batch number and expiry date.
    bool has(const CareBatch &b) const;
    // Appends a line; false (nothing added) when the batch is already there.
    bool add(const CareBatch &b, double qty) const;
    void setQty(qlonglong id, double qty) const;
    void remove(qlonglong id) const;
    // Empties the cart; also drops carts earlier runs of this workstation left behind.
    void clear() const;
};

// The batches of a warehouse's batch stock (every quantity, zero and negative
// included), of one product class when gcSn is given; disabled products and
// the discount pseudo-product are left out.
void openStockBatches(Dataset &q, const QString &ckSn, const std::optional<QString> &gcSn = std::nullopt);
// The distinct batches of a customer's audited sales lines with their sold
// base quantity as kc_sl (a batch sold in two quantities is two rows).
void openSoldBatches(Dataset &q, const QString &khSn, const std::optional<QString> &gcSn = std::nullopt);
CareBatch batchAt(const Dataset &q);

CareBatchInfo stockBatchInfo(const QString &ckSn, const CareBatch &b);
CareBatchInfo productInfo(const QString &gSn);

// The warehouses the operator may record in: all, or under the warehouse
// binding (cs_cgyh "1", not the administrator's role) those listing him.
// Rows: ck_name, ck_sn in id order.
ResultSet careWarehouses();

// Parses a typed quantity ("" is refused like any text that is not a number).
// Returns the refusal, or "" with the value, to two decimals, in qty.
QString parseCareQty(const QString &text, double &qty);

// Typed text for a LIKE pattern with '\' as its escape character: '\', '%'
// and '_' stand for themselves.
QString likeEscaped(const QString &text);

// The worker is stored under his name at the moment of saving: azSn is the
// code chosen in the worker box (a rename on another workstation meanwhile
// is followed), azName the name shown, stored when no worker has that code.
struct MaintenanceFields {
    QString date; // yyyy-MM-dd
    QString wgzl, wd, sd, csjg, ckSn, azName, azSn;
};
struct ServiceFields {
    QString date;
    QString nr, cljg, khSn, azName, azSn;
};

// The first refusal of saving, in the order the form checks them, or "".
QString maintenanceRefusal(const CareCart &cart, const QString &wgzl, const QString &csjg);
QString serviceRefusal(const CareCart &cart, const QString &nr, const QString &cljg);

// Copies the cart into the records in product-code order and empties it, in one
// transaction: on a failure nothing is stored and the cart stays. Free texts
// are stored trimmed and made safe (a "-5" temperature becomes "－5").
// Returns the number of records written.
int saveMaintenance(const CareCart &cart, const MaintenanceFields &f);
int saveService(const CareCart &cart, const ServiceFields &f);

// The name of the worker with code azSn as stored now, else `shown`.
QString currentWorkerName(const QString &azSn, const QString &shown);
