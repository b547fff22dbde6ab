#include "shell/Numeros.h"

bool IsStrANumber(const QString& s) {
    qsizetype i = (!s.isEmpty() && s.at(0) == u'-') ? 1 : 0;
    if (i >= s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s.at(i) < u'0' || s.at(i) > u'9')
            return false;
    return true;
}
