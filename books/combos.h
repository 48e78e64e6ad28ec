#pragma once
// Drop-down list fillers, the small lookups forms use for defaults and
// existence tests, the customer and supplier datasets, and a few one-statement
// routines (regions, contracts, the operator's scratch rows).
//
// Table, column and order-by names come from the program's own constants;
// where clauses are built by the program (values typed by users pass sqlSafe
// before they go into one).
#include "base/keyed_list.h"
#include "base/sql_conn.h"

#include <QString>


// Key of the item at index; "" for an index out of range or an item without
// a key (callers test the selection first).
QString comboKey(const KeyedList &list, int index);

// ---------------------------------------------------------------- fillers
// Each clears the list first and adds one item per row of one select, in the
// select's order; keyed fillers hang the row's key column on the item.
void fillCombo(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
               const QString &orderBy, const QString &firstItem);
void fillComboWhereFirst(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
                         const QString &orderBy, const QString &where, const QString &firstItem);
void fillComboWhere(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
                    const QString &orderBy, const QString &where, const QString &lastItem);
// The first item is added only when it is "所有仓库".
void fillCkCombo(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
                 const QString &orderBy, const QString &where, const QString &firstItem);
// Texts only. blankFlag "1" adds an empty line.
void fillStdComboText(KeyedList &list, const QString &table, const QString &textCol, const QString &orderBy,
                      const QString &blankFlag, const QString &extraItem);
void fillComboText(KeyedList &list, const QString &table, const QString &textCol, const QString &orderBy,
                   const QString &blankFlag, const QString &extraItem);
void fillComboTextWhere(KeyedList &list, const QString &table, const QString &textCol, const QString &orderBy,
                        const QString &where, const QString &blankFlag, const QString &extraItem);
// Active operators (only the operator's own row under the warehouse restriction).
void fillAdminCombo(KeyedList &list, const QString &firstItem);
// Active staff, narrowed to those with rightCol<>0 (u_cg, u_xs, u_kc) when given.
void fillUserCombo(KeyedList &list, const QString &rightCol, const QString &firstItem);
// Salesmen, those of the current customer curKhSn (kh_usn) first; selects item 0.
void fillYwyCombo(KeyedList &list, const QString &textCol, const QString &keyCol, const QString &lastItem);
// Account sets on the account-set list, the default set first (flags are
// stored 0/1, so "true first" is a descending order).
void fillZtCombo(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
                 const QString &orderTail);
// Settlement modes: "cg" purchases, "xs" sales.
void fillSettleCombo(KeyedList &list, const QString &kind);

// ---------------------------------------------------------------- warehouse restriction
// cs_shtc on and an operator whose role is not the administrator's.
bool warehouseRestricted();
// "(<col>='-1' or <col> in (select ck_sn from jxc_ckxx where <the operator is a
// whole entry of ck_asn>))" (rights.h operatorListedIn);
// bind warehouseClauseParam() for the '?'.
QString warehouseClause(const QString &column = QStringLiteral("ck_sn"));
QVariant warehouseClauseParam();
// The binding of the stock and statistics windows: cs_cgyh on and a role
// other than the administrator's holds the operator to the warehouses whose
// ck_asn names him.
bool warehouseBound();
// The condition of a chosen warehouse key on `column`: " and col=?" for a
// warehouse; for "-1" or "" the binding's " and col in (...)" when bound,
// nothing otherwise.
void appendWarehouseCondition(const QString &key, const QString &column, QString &sql, Params &params);

// ---------------------------------------------------------------- lookups
QString defaultCkSn();
QString defaultCkName();
QString defaultKhSn();
QString defaultKhName();
QString defaultGhsSn();
QString defaultGhsName();
QString defaultUserSn();
QString defaultUserName();
// where: the clause with its "where" (may be empty).
bool recordExists(const QString &table, const QString &column, const QString &where);
bool valueExists(const QString &table, const QString &column, const QString &value);
QString firstId(const QString &table, const QString &column, const QString &value);
// The database column an Excel column caption maps to (jxc_import.i_fieldid).
QString importFieldId(const QString &caption, const QString &table);

// ---------------------------------------------------------------- customer and supplier datasets
void openKhxx();
void openGhsxx();
// descFlag "1": newest first.
void queryKhxx(const QString &descFlag);
void queryGhsxx(const QString &descFlag);

// ---------------------------------------------------------------- one-statement routines
// Adds the region to jxc_zone when it is not empty and not there yet.
void ensureZone(const QString &name);
// Deletes the contract row and its attached local file.
void deleteContract(const QString &code);
void bindContract(const QString &code, const QString &partner, const QString &number);
// Deletes the window's own rows of jxc_tempspxf and jxc_tempspxf2 (cart::own).
void clearScratch();
// Tag of this program run on the page-fill rows it writes (jxc_tempspxf
// ts_bz2): the workstation's name, ':' and a number drawn for the run, so
// two workstations under one operator name keep their rows apart.
QString workstationRunTag();
// Deletes the page-fill rows earlier runs of this workstation left behind
// (one copy of the program runs per workstation, so none is in use).
void clearStaleFillRows();
