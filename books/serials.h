#pragma once
// Serial codes of master records, document numbers, product-class codes and
// automatic product codes. Every key is drawn from what is stored: the
// highest stored key plus one.
//
// Table and column names passed here come from the program's own constants;
// they are checked to be plain names and never carry user text.
#include "base/sql_conn.h"

#include <QString>
#include <QStringList>

// Next serial code of a text code column: one more than the highest stored
// code read as a number ("100001" on an empty column). Codes that are not all
// digits do not take part; a text maximum that is not a number raises
// ConvertError (a column that does not hold serial codes).
QString nextSerial(const QString &table, const QString &column);
// The same on the account-set list (next zt_sn of jxc_xtzt).
QString nextSerialZT(const QString &table, const QString &column);
// The same on a given connection.
QString nextSerialOn(Connection &c, const QString &table, const QString &column);

// Draws the next serial of table.column and inserts one row with it, plus the
// given columns and values, in one transaction; two workstations drawing at
// the same moment never store the same code (a clash on the code's unique
// index draws again). Returns the code stored.
QString insertWithSerial(const QString &table, const QString &column, const QStringList &cols,
                         const Params &values);
QString insertWithSerialOn(Connection &c, const QString &table, const QString &column, const QStringList &cols,
                           const Params &values);

// Document numbers: prefix + "yymmdd" of the date + a five-digit daily
// sequence from 10001. date: text whose first ten characters are
// "yyyy-MM-dd" (a bad date raises ConvertError). The XS series also counts the
// point-of-sale and sales scratch lines, YF/FK/YS/SK the receivable and
// payable vouchers.
QString nextDocNo(const QString &table, const QString &column, const QString &prefix, const QString &date);
QString nextDocNoToday(const QString &table, const QString &column, const QString &prefix);
// True when the number is in use by another operator than adminName (rows of
// the current operator alone never make it taken); an XS number is also taken
// when point-of-sale or sales scratch lines carry it.
bool docNoTaken(const QString &table, const QString &column, const QString &number);

// Next hierarchical code for the class row with that gc_key: four digits
// from "1000" at the top level, the parent's code + three digits from "100"
// below.
QString nextGcSn(const QString &gcKey);
// Completes a new class row (by id): gc_sn := nextGcSn(gc_key), gc_jm := the
// pinyin initials of gc_name, gc_cid := gc_key.
void setGcCodes(qint64 rowId);
// Renames a class row (by id): gc_name := name, gc_jm := its pinyin initials.
void renameGc(qint64 rowId, const QString &name);

// Next automatic eight-digit product code for the class number gc_cid.
// Never raises on stored data.
QString nextGoodsSn(const QString &gcCid);

// True when s is a plain SQL name (letters, digits, '_'); used to guard the
// table and column names the routines build into statements.
bool isPlainSqlName(const QString &s);
