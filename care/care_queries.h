#pragma once
// Searches over the maintenance and service records (detail and summary per
// product, worker and warehouse or customer), and the corrections of one
// record, usable without a window.
#include "ui/date_ranges.h"

#include <QString>

class Dataset;

inline const QString kAllPlaces = QStringLiteral("-1");
inline const QString kAllWorkers = QStringLiteral("-1");
inline const QString kYhjlDeleteQuestion = QStringLiteral("您确定要删除当前选中的养护记录吗！");
inline const QString kFwjlDeleteQuestion = QStringLiteral("您确定要删除当前选中的服务记录吗！");

struct CareQuery {
    DateRange range;
    QString key;                // passed through sqlSafe, as the records' texts were
    QString place = kAllPlaces; // warehouse (maintenance) or customer (service); kAllPlaces: all, "": none
    QString worker = kAllWorkers;
};

// Maintenance records. "All warehouses" of an operator bound to warehouses
// means the warehouses listing him.
void searchMaintenanceDetail(Dataset &q, const CareQuery &f);
void searchMaintenanceSummary(Dataset &q, const CareQuery &f);
// Service records.
void searchServiceDetail(Dataset &q, const CareQuery &f);
void searchServiceSummary(Dataset &q, const CareQuery &f);

// worker: the name shown; workerSn: the code chosen, whose name at the moment
// of saving is stored (the name shown when there is none).
struct MaintenanceEdit {
    QString worker, date;
    QString qty; // as typed
    QString wd, sd, wgzl, csjg;
    QString workerSn;
};
struct ServiceEdit {
    QString worker, date;
    QString qty;
    QString nr, cljg;
    QString workerSn;
};
// Changes the current record of the detail dataset; returns the refusal or ""
// (kRowGone for a record deleted at another workstation meanwhile).
QString editMaintenance(Dataset &q, const MaintenanceEdit &e);
QString editService(Dataset &q, const ServiceEdit &e);
