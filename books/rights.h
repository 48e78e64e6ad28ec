#pragma once
// The rights check, the operation log and the veto hooks document forms
// consult before they save, audit or cancel an audit.
#include <QString>

// True when the current operator (roleSn, adminSn) has right number `position`
// (from 1) of `module` ("cggl", "xsgl", "kcgl", "wlzk", "tjgl", "rcgl",
// "whgl", "qtcz"): the character at that position of the role's string is "1".
// With operators bound to warehouses (csCgyh "1") an operator listed in no
// warehouse's ck_asn has no right at all; the administrator role is exempt.
// The operator's role (jxc_admin.r_sn, which becomes roleSn), the role's
// strings and the binding are read once and kept until the database changes
// (a write through any connection, on any workstation) or rightsChanged() is
// called: a role changed at another workstation holds at the next test.
bool hasRight(const QString &module, int position);
// The same for the role of the named operator (no warehouse condition).
bool hasRightOf(const QString &module, int position, const QString &operatorName);
// Forgets the kept rights (after the role editor or the warehouse binding saved).
void rightsChanged();

// Appends a row to jxc_log: now as "yyyy-MM-dd HH:mm:ss", adminName and the
// first 200 characters of the note.
void writeLog(const QString &note);

// Veto hooks: "ok" lets the save, audit or cancel go on; any other text is
// shown as the refusal.
QString verifyDjDate(const QString &djh, const QString &djDate);
QString verifyUnCheckDj(const QString &djh);

// The modules a rights string may be read from.
bool isRightsModule(const QString &module);

// The condition that an operator's code (bound as the one '?') is a whole
// entry of a warehouse's comma list in `listColumn` ("100001,100002,"), not
// part of a longer code. Every warehouse restriction uses it.
QString operatorListedIn(const QString &listColumn = QStringLiteral("ck_asn"));

// Operators bound to warehouses (cs_cgyh "1"; the administrator role is
// exempt) see the rows of the warehouses that list them and no others.
bool boundToWarehouses();
