#include "engine/post_env.h"
#include "books/login_state.h"

namespace postenv {

int totalDecimals()
{
    if (!isTrue(csZjews)) return csXsws;
    bool ok = false;
    const int n = csJews.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 8 ? n : 2;
}

} // namespace postenv
