#pragma once
// One running copy per machine: a lock file held for the life of the process,
// in place of a system-wide named mutex. A lock left by a crashed process is
// taken over.
#include <QString>
#include <memory>

class QLockFile;

class InstanceLock {
public:
    // name: "halvoramd"; dir: where the lock lives (defaults to the temp folder).
    explicit InstanceLock(const QString &name, const QString &dir = {});
    ~InstanceLock();
    // false when another copy runs; true when this process now holds the lock,
    // or when no lock can be made where it lives (the start goes on unguarded).
    bool acquire();
    void release();
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
