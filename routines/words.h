// Placeholder until the routines land.
#pragma once
