// Copies a database in a process of its own, so a test can kill the copy midway. Arguments: the
// engine ("sqlite" or "postgres"), the original and the copy. Prints "ok" when the copy is done.

#include "platform/db/Storage.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) {
        std::cerr << "copia_proceso sqlite|postgres original copia\n";
        return 2;
    }
    const auto target = [&a](const QString& donde) {
        return a[1] == QLatin1String("postgres") ? platform::db::Target::postgres(donde)
                                                 : platform::db::Target::sqlite(donde);
    };
    try {
        platform::db::copyDatabase(target(a[2]), target(a[3]));
    } catch (const platform::db::DbError& e) {
        std::cerr << e.message().toStdString() << '\n';
        return 1;
    }
    std::cout << "ok" << std::endl;
    return 0;
}
