/*
 * Both kept list windows are null until first created.
 */
#include "accounts/tf_yskdj.h"

TF_Yskdj *F_Yskdj = nullptr;
TF_Yfkdj *F_Yfkdj = nullptr;
