#pragma once
// The local date and time as a date-time number: days since 30 December 1899, the time of day
// as the fraction.

double LocalNowDateTime();
