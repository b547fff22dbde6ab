#pragma once

// The bank deposit is shared from finance; this path stays for the callers that include it.
#include "finance/Bancos.h"
