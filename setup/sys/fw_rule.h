// Firewall rules for the product's server programs.
#ifndef VARN_SETUP_FW_RULE_H
#define VARN_SETUP_FW_RULE_H

// Lets program accept incoming TCP connections under the rule rule_name
// (replacing an earlier rule of that name); false on systems before XP.
bool fw_AllowProgram(const char* program, const char* rule_name);

#endif
