#pragma once
// What happens to an error nobody caught.
#include <QString>
#include <exception>

// Application-wide handler for errors nobody caught: shows the message
// lower-cased (ASCII letters only; the files and folders it names stay as
// spelled, see lowerButNames) in an OK box captioned "系统提示". A
// database that is not a database or is damaged shows the fatal message and
// returns true: the caller must end the program.
bool ApplicationEvents1Exception(const std::exception &e);
inline const QString kFatalDbMessage = QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！");
QString asciiLower(const QString &s);
QString lowerButNames(const QString &s);
