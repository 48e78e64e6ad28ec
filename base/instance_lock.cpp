#include "base/instance_lock.h"

#include <QDir>
#include <QLockFile>

InstanceLock::InstanceLock(const QString &name, const QString &dir)
{
    QString d = dir.isEmpty() ? QDir::tempPath() : dir;
    m_path = QDir(d).filePath(name + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // only a dead owner makes a lock stale
}

InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::acquire()
{
    if (m_lock->isLocked() || m_lock->tryLock(0)) return true;
    // Only a lock held by another running copy refuses the start. A folder
    // where no lock can be made (not writable, missing) must not keep the
    // program from ever starting: it then runs without the guard.
    return m_lock->error() != QLockFile::LockFailedError;
}

void InstanceLock::release()
{
    if (m_lock && m_lock->isLocked()) m_lock->unlock();
}
