#pragma once
// The application object: catches what event handlers throw and hands it to
// the program's error handler instead of letting it end the process.
#include <QApplication>
#include <exception>
#include <functional>

class HvApplication : public QApplication {
public:
    HvApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Returns true when the error is fatal: the application then quits with code 1.
    static void setErrorHandler(std::function<bool(const std::exception &)> h);
    // Runs the handler for an error caught outside the event loop.
    static void handleError(const std::exception &e);
};
