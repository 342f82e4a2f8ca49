// SplitDelimited: any line; and fields quoted and joined by the separator split back into themselves.
#include "export/xlsexport.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QString> fields = FuzzInput::fields(data, size, 1);
    const QChar separator = fields.at(0).isEmpty() || fields.at(0).front() == u'"' ? QChar(u';') : fields.at(0).front();
    (void)XlsExport::SplitDelimited(separator, fields.join(QChar(separator)));
    QStringList quoted;
    for (const QString &field : fields) {
        QString q = field;
        q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        quoted.append(u'"' + q + u'"');
    }
    FUZZ_CHECK(XlsExport::SplitDelimited(separator, quoted.join(separator)) == QStringList(fields));
    return 0;
}
