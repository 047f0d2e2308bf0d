// IPv4 settings of the "Local Area Connection" through netsh, and joining a
// domain through wmic.
#ifndef VARN_SETUP_NET_CONFIG_H
#define VARN_SETUP_NET_CONFIG_H

struct net_IpConfig {
    unsigned char dhcp;  // 1: the address comes by DHCP
    char ip_address[21];
    char subnet_mask[21];
    char default_gateway[21];
    char dns_server[21];
};

// Reads the connection's settings as netsh shows them (its output is left
// in "netsh_log.txt" in the current folder).
bool net_ReadIpConfig(net_IpConfig* out);

// Sets a static address (ip non-empty; gateway may be empty) or DHCP (ip
// empty), waiting until netsh shows it; with set_dns also the DNS server
// (empty: by DHCP). Values must be dotted IPv4 addresses.
bool net_SetIpConfig(const char* ip, const char* mask, const char* gateway, bool set_dns,
                     const char* dns);

// Joins this computer to domain (letters, digits, '-', '_', '.').
bool net_JoinDomain(const char* domain);

// True when text is a dotted IPv4 address.
bool net_IsIpv4(const char* text);

// True when text is a non-empty domain or workgroup name.
bool net_IsDomainName(const char* text);

#endif
