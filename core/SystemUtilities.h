#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrix {

// Device, system, carrier, storage, memory and network-interface facts, as class
// operations. The identifier, hardware-address and log operations keep no state and are
// safe from any thread. The country table and the interface tables are process-wide;
// their operations are meant for the main thread, and are serialised so that a stray call
// from elsewhere cannot tear them.
class SystemUtilities {
 public:
  SystemUtilities() = delete;

  // The advertising identifier as a UUID text; none where the device offers none.
  static std::optional<std::string> getIOS7IDFA();
  // The vendor identifier as a UUID text; none where the device offers none.
  static std::optional<std::string> getIOS7IDFV();
  // The hardware address of the Wi-Fi interface "en0" ("00:1A:2B:3C:4D:5E"); none on any
  // failure, which is printed on standard output.
  static std::optional<std::string> macaddress();
  // The system log's entries of the sender `name` (every sender's when absent), each as the
  // date of reading and the message's keys and values.
  static std::vector<std::string> getAppLog(const std::optional<std::string>& name, bool verbose);

  // --- Device and system ---

  static std::string getModel();
  // The system's name, as getSystemName gives it.
  static std::string getName();
  static std::string getSystemName();
  static std::string getSystemVersion();
  // The machine's hardware identifier ("iPhone3,1"); none when it cannot be read.
  static std::optional<std::string> getDeviceType();
  // The marketing name of the hardware identifier ("iPhone 4"); none for one not known.
  static std::optional<std::string> getRealDeviceType();
  // "iPhone3,1 (iPhone 4)"; "Not Available" without an identifier; none for one not known.
  static std::optional<std::string> getDeviceTypeAndReal();
  static bool isRunningIPad();
  static bool isIPhone();
  // The identifiers "iPhone3,1", "iPhone4,1" and "iPhone5,1".
  static bool isIPhone4();
  static bool doesSupportMultitasking();
  // Switches proximity monitoring on (and leaves it on); whether that took.
  static bool isProximitySensorAvailable();
  // "1 processor core", "dual processor cores (2 active)", "8 processor cores (6 active)".
  static std::string getProcessorInfo();
  // "1300 MHz"; "1 GHz" for a reading below one megahertz; none when the machine gives
  // no reading.
  static std::optional<std::string> getCPUFrequency();
  // "100 MHz"; none when the machine gives no reading.
  static std::optional<std::string> getBusFrequency();
  // "None connected", or the accessories' names joined by ", " and " connected".
  static std::string getAccessoryInfo();
  // Switches battery monitoring on (and leaves it on); the level, 0.0 to 1.0, -1.0 unknown.
  static float getBatteryLevel();
  // "85% (discharging)"; switches battery monitoring on.
  static std::string getBatteryLevelInfo();
  // The system's uptime in seconds; each out-parameter given receives the whole days,
  // hours and minutes of it as the calendar counts them.
  static double uptime(long* days, long* hours, long* mins);
  // "3d 4h 12min".
  static std::string getSystemUptime();
  // One "pid,command,parent,cpu,state,flags" text per process, the last record first;
  // none on failure, which is printed on standard error.
  static std::optional<std::vector<std::string>> getProcessInfo();
  // The parent of process `pid`; -1 when there is no such process or it cannot be read.
  static int getParentPID(int pid);

  // --- Carrier and country ---

  static std::optional<std::string> getCarrierName();
  static std::optional<std::string> getCarrierMobileCountryCode();
  static std::optional<std::string> getCarrierISOCountryCode();
  static std::optional<std::string> getCarrierMobileNetworkCode();
  static bool doesCarrierAllowVOIP();
  // "<carrier> <country> (VOIP allowed)"; a fact not known reads "(null)".
  static std::string getCarrierInfo();
  static std::optional<std::string> getMCC_country(const std::optional<std::string>& code);
  // The country of a mobile country code, from the bundle's "country_codes.txt".
  static std::optional<std::string> getCountry(const std::optional<std::string>& code);
  // Loads the country table; a file that is missing or fails to load leaves it unloaded.
  static void loadCodes();
  // The carrier's facts as a compact JSON object text; empty without a carrier.
  static std::string getCellIMSI();

  // --- Storage of the file system that holds the app home ---

  static std::int64_t getlDiskSpace();
  static std::int64_t getlFreeDiskSpace();
  static std::optional<std::string> getDiskSpace();
  static std::optional<std::string> getFreeDiskSpace();
  // "37%".
  static std::string getFreeDiskSpacePct();
  // "12.34 GB (37%)".
  static std::string getFreeDiskSpaceAndPct();

  // --- Memory, in megabytes ---

  static double getTotalMemory();
  static double getUsedMemory();
  static double getFreeMemory();
  static double getActiveMemory();
  static double getInActiveMemory();
  static double getWiredMemory();
  static double getPurgableMemory();
  // 2147483647 when the statistics cannot be read.
  static double getAvailableMemory();
  // "12.50%".
  static std::string getFreeMemoryPct();
  static std::string getUsedMemoryPct();

  // --- Formatting ---

  // "1.00 GB", "1024.00 MB", "1,023 bytes".
  static std::string formatBytes(std::int32_t bytes);
  static std::string formatBytes2(std::int64_t bytes);
  static std::string formatDBytes(double bytes);
  // Digits grouped by threes: "1,234,567".
  static std::string formatNumber(std::int32_t number);
  static std::string formatNumber2(std::int64_t number);

  // --- Network interfaces ---

  // "00:1A:2B:3C:4D:5E(Name: en0 IP: 192.168.1.20)" for each interface that is up with an
  // IPv4 address, loopback left out. Refills the interface tables.
  static std::vector<std::string> getMacAddresses();
  // The IPv4 address of the last cellular ("pdp") interface getMacAddresses saw.
  static std::optional<std::string> getCellAddress();
  static bool onWifiNetwork();
  static bool on3GNetwork();
  // The IPv4 address of "en0" (its last), or "Not Available".
  static std::string getIPAddress();
  // The first IPv4 address of the interface; none when it has none.
  static std::optional<std::string> ipAddressForInterface(const std::optional<std::string>& name);
  static std::optional<std::string> ipAddressForWifi();
  static std::optional<std::string> getIPAddressForWifi();
  static std::optional<std::string> netmaskForInterface(const std::optional<std::string>& name);
  static std::optional<std::string> netmaskForWifi();
  static std::optional<std::string> getNetmaskForWifi();
  // The broadcast address of an address and a mask in dotted form; an absent text, or a
  // missing part of one, counts as 0.
  static std::string broadcastAddressForAddress(const std::optional<std::string>& address,
                                                const std::optional<std::string>& withMask);
  static std::string getBroadcastForWifi();
  // The name of the current Wi-Fi network; none when there is none.
  static std::optional<std::string> fetchSSIDInfo();

  // The interface tables' routines, which getMacAddresses runs in this order.
  static void ResetInterfaceTables();
  static void CollectInterfaceAddresses();
  static void CollectHardwareAddresses();

  // Tests: forgets the country table, as a new process would not have it.
  static void resetCountryTableForTesting();
  // Tests: forgets the cellular address, as a new process would not have it.
  static void resetCellAddressForTesting();
};

}  // namespace ombrix
