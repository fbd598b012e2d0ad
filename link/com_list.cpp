/*
 * Keeps the process-wide list of COM ports that a scan may probe. EnumerateComPorts builds a fresh
 * list from the system's serial devices, keeping only enabled Prolific ports whose friendly name
 * carries "(COM". It then appends the virtual meter links, of which there are none on Windows, and
 * swaps the result in under listMutex. ComList returns a copy under the same lock, so a reader
 * never sees a list that is half built.
 */
#include "link/com_list.h"

#include <algorithm>
#include <map>
#include <mutex>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "base/text_helpers.h"
#include "link/port_names.h"

namespace {
std::mutex listMutex;
// Replaced whole by EnumerateComPorts and copied by ComList, and touched only under listMutex.
std::vector<_COM_LIST> current;
}  // namespace

// Reads the digits after the first "(COM", so "Prolific USB-to-Serial Comm Port (COM12)" gives 12.
// A name without "(COM", or with no digit after it, gives 0.
int PortNumberOfFriendlyName(const std::u16string& name) {
  const auto at = name.find(u"(COM");
  if (at == std::u16string::npos) return 0;
  int port = 0;
  for (std::size_t i = at + 4; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c == u')') continue;
    if (c < u'0' || c > u'9') break;
    port = port * 10 + (c - u'0');
    if (port > 100000) break;  // no COM port has such a number; stop before overflow
  }
  return port;
}

std::vector<_COM_LIST> BuildComList(const std::vector<DeviceRecord>& devices) {
  std::vector<_COM_LIST> list;
  for (const DeviceRecord& device : devices) {
    if (device.className.find(u"Ports") == std::u16string::npos) continue;
    // A device whose status could not be read is dropped along with the disabled ones.
    if (!device.statusKnown || device.problemCode == kProblemDisabled) continue;
    if (device.friendlyName.find(u"(COM") == std::u16string::npos) continue;
    // Only Prolific adapters are kept, so a port from another maker is never offered to the scan.
    if (device.friendlyName.find(u"Prolific") == std::u16string::npos) continue;
    list.push_back({device.friendlyName, PortNumberOfFriendlyName(device.friendlyName)});
  }
  return list;
}

#ifdef _WIN32
// Virtual meters are served on Linux only.
std::vector<_COM_LIST> ListVirtualPorts() { return {}; }
#else
std::vector<_COM_LIST> ListVirtualPorts() {
  std::map<int, _COM_LIST> ports;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(VirtualPortFolder(), error)) {
    const auto port = PortNumberOfLinkName(entry.path().filename().string());
    if (!port || !entry.is_symlink(error)) continue;
    // A link left behind by a server that died points nowhere: not a port.
    struct stat target;
    if (stat(entry.path().c_str(), &target) != 0 || !S_ISCHR(target.st_mode)) continue;
    // Keyed by port number, so the list comes out in ascending order, COM3 before COM12, whatever
    // order the folder yields.
    ports[*port] = {u"Virtual meter (COM" + NumberText(*port) + u")", *port};
  }
  std::vector<_COM_LIST> list;
  list.reserve(ports.size());
  for (auto& [port, entry] : ports) list.push_back(std::move(entry));
  return list;
}
#endif

void EnumerateComPorts() {
  std::vector<_COM_LIST> fresh = BuildComList(ListSystemSerialDevices());
  for (_COM_LIST& entry : ListVirtualPorts()) fresh.push_back(std::move(entry));
  // The lock covers only the swap, so the slow device listing runs unlocked. The old list, now
  // held by fresh, is freed after the lock is released.
  std::lock_guard lock(listMutex);
  current.swap(fresh);
}

std::vector<_COM_LIST> ComList() {
  std::lock_guard lock(listMutex);
  return current;
}
