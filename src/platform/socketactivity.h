#pragma once

#include <QtGlobal>

// How many bytes a connected TCP socket has received so far, as the system counts them (TLS records
// included); -1 when the system does not say. A transfer uses it to see that a server still sends,
// even while no whole header line has arrived.
namespace SocketActivity {

qint64 bytesReceived(qintptr socket);

} // namespace SocketActivity
