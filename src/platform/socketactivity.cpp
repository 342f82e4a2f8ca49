/*
 * Reads the kernel's count of received bytes for a TCP socket through TCP_INFO on Linux; on other
 * systems it returns -1.
 */
#include "platform/socketactivity.h"

#if defined(__linux__)
#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/socket.h>
#endif

namespace SocketActivity {

qint64 bytesReceived(qintptr socket)
{
#if defined(__linux__) && defined(TCP_INFO)
    if (socket < 0)
        return -1;
    tcp_info info = {};
    socklen_t length = sizeof(info);
    // The kernel may fill a shorter tcp_info. When the returned length does not reach the end of
    // tcpi_bytes_received, that field was not filled and -1 is returned.
    if (getsockopt(int(socket), IPPROTO_TCP, TCP_INFO, &info, &length) != 0
        || length < socklen_t(offsetof(tcp_info, tcpi_bytes_received) + sizeof(info.tcpi_bytes_received)))
        return -1;
    return qint64(info.tcpi_bytes_received);
#else
    Q_UNUSED(socket);
    return -1;
#endif
}

} // namespace SocketActivity
